#include <cstring>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/TableFrameMessages.h"
#include "Classes/rules/OpenHandCards.h"
#include "server/room/RoomTable.h"

// The scene a client gets when its table screen is ready: an idle table with the piao offer
// and the auto-play flags, or the running hand as the chair may see it.

namespace {

_CMD_WeaveItem wireWeave(const tagWeaveItem& WeaveItem) {
    _CMD_WeaveItem item{};
    item.cbWeaveKind = WeaveItem.cbWeaveKind;
    item.cbCenterCard = WeaveItem.cbCenterCard;
    item.cbPublicCard = WeaveItem.cbPublicCard;
    item.wProvideUser = WeaveItem.wProvideUser;
    std::memcpy(item.cbCardData, WeaveItem.cbCardData, sizeof(item.cbCardData));
    return item;
}

}  // namespace

void RoomTable::enterTable(WORD wChairID) {
    if (wChairID >= GAME_PLAYER || m_chairs[wChairID].dwUserID == 0) return;
    CMD_GF_Option Option{};
    Option.cbGameStatus = m_bPlaying ? GAME_STATUS_PLAY : GAME_STATUS_FREE;
    m_listener.sendToChair(m_wTableID, wChairID, MDM_GF_FRAME, SUB_GF_OPTION, &Option,
                           sizeof(Option));
    if (m_bPlaying) {
        CMD_S_StatusPlay StatusPlay{};
        fillStatusPlay(wChairID, StatusPlay);
        m_listener.sendToChair(m_wTableID, wChairID, MDM_GF_FRAME, SUB_GF_SCENE, &StatusPlay,
                               sizeof(StatusPlay));
        return;
    }
    CMD_S_StatusFree StatusFree{};
    for (WORD wChair = 0; wChair < GAME_PLAYER; ++wChair) {
        StatusFree.bTrustee[wChair] = m_chairs[wChair].bTrustee ? 1 : 0;
    }
    StatusFree.cbPiaoEnabled = m_settings.bPiaoEnabled ? 1 : 0;
    m_listener.sendToChair(m_wTableID, wChairID, MDM_GF_FRAME, SUB_GF_SCENE, &StatusFree,
                           sizeof(StatusFree));
}

// Everything public (discards, melds, declared open hands, the last discard, the wall), the
// chair's own hand and its pending offer; never another chair's concealed tiles.
void RoomTable::fillStatusPlay(WORD wChairID, CMD_S_StatusPlay& StatusPlay) const {
    const LocalGameServer& server = *m_pServer;
    StatusPlay.wBankerUser = server.getBankerUser();
    StatusPlay.wCurrentUser = server.getCurrentUser();
    if (server.getCurrentUser() == INVALID_CHAIR && !server.hasAnswered(wChairID)) {
        StatusPlay.cbActionMask = server.getUserAction(wChairID);
        if (StatusPlay.cbActionMask != WIK_NULL) StatusPlay.cbActionCard = server.getProvideCard();
    }
    StatusPlay.cbLeftCardCount = server.getLeftCardCount();
    for (WORD wChair = 0; wChair < GAME_PLAYER; ++wChair) {
        StatusPlay.bTrustee[wChair] = m_chairs[wChair].bTrustee ? 1 : 0;
        StatusPlay.cbDiscardCount[wChair] = server.getDiscardCount(wChair);
        std::memcpy(StatusPlay.cbDiscardCard[wChair], server.getDiscardCard(wChair),
                    server.getDiscardCount(wChair));
        StatusPlay.cbWeaveCount[wChair] = server.getWeaveItemCount(wChair);
        for (BYTE i = 0; i < server.getWeaveItemCount(wChair); ++i) {
            StatusPlay.WeaveItemArray[wChair][i] = wireWeave(server.getWeaveItemArray(wChair)[i]);
        }
    }
    StatusPlay.cbPiaoEnabled = m_settings.bPiaoEnabled ? 1 : 0;
    fillLastDiscard(StatusPlay);
    fillOwnHand(wChairID, StatusPlay);
    fillOpenHands(StatusPlay);
}

void RoomTable::markLastDiscard(WORD wOutCardUser, BYTE cbOutCardData) {
    m_wMarkedUser = wOutCardUser;
    m_cbMarkedCard = cbOutCardData;
    m_cbMarkedPileCount =
        wOutCardUser < GAME_PLAYER ? m_pServer->getDiscardCount(wOutCardUser) : BYTE{0};
}

// The piles and the mark on the last discard as the chair's client showed them live. A discard
// still open to claims is not on the table server's pile yet, but every client put it there
// when it was thrown; only a claim takes it off again. A win on it is no claim: until the
// hand's end goes out, the clients still show the tile on its pile. The mark stays on the
// last discard after the next draw.
void RoomTable::fillLastDiscard(CMD_S_StatusPlay& StatusPlay) const {
    if (m_wMarkedUser < GAME_PLAYER &&
        m_pServer->getDiscardCount(m_wMarkedUser) == m_cbMarkedPileCount) {
        BYTE& cbCount = StatusPlay.cbDiscardCount[m_wMarkedUser];
        if (cbCount < STATUS_DISCARD_COUNT) {
            StatusPlay.cbDiscardCard[m_wMarkedUser][cbCount++] = m_cbMarkedCard;
        }
    }
    StatusPlay.wOutCardUser = m_wMarkedUser;
    StatusPlay.cbOutCardData = m_wMarkedUser < GAME_PLAYER ? m_cbMarkedCard : 0;
}

// The own tiles; a draw still to be played is sent apart, as the tile just drawn.
void RoomTable::fillOwnHand(WORD wChairID, CMD_S_StatusPlay& StatusPlay) const {
    const LocalGameServer& server = *m_pServer;
    LocalGameLogic gameLogic;
    BYTE cbCardIndex[MAX_INDEX];
    std::memcpy(cbCardIndex, server.getCardIndex(wChairID), sizeof(cbCardIndex));
    if (isDrawPending(wChairID)) {
        BYTE& cbHeld = cbCardIndex[gameLogic.switchToCardIndex(server.getSendCardData())];
        if (cbHeld > 0) {
            cbHeld--;
            StatusPlay.cbSendCardData = server.getSendCardData();
        }
    }
    StatusPlay.cbCardCount = gameLogic.switchToCardData(cbCardIndex, StatusPlay.cbCardData);
}

// The chair's turn began with a draw it has not played yet.
bool RoomTable::isDrawPending(WORD wChairID) const {
    const LocalGameServer& server = *m_pServer;
    return server.getCurrentUser() == wChairID && server.getProvideUser() == wChairID &&
           !server.isListenOutPending(wChairID) && !server.isHandSettled();
}

// A declared chair's hand is open: its tiles without the kept-back triplets, which count as
// zeros at the end. Another chair's draw not yet played stays hidden.
void RoomTable::fillOpenHands(CMD_S_StatusPlay& StatusPlay) const {
    const LocalGameServer& server = *m_pServer;
    for (WORD wChair = 0; wChair < GAME_PLAYER; ++wChair) {
        if (!server.isUserListen(wChair)) continue;
        const BYTE cbHiddenDraw = isDrawPending(wChair) ? server.getSendCardData() : 0;
        StatusPlay.cbMingFlag[wChair] = 1;
        StatusPlay.cbMingCardCount[wChair] = openHandCards(
            server.getCardIndex(wChair), server.getKouCard(wChair), server.getKouCount(wChair),
            cbHiddenDraw, StatusPlay.cbMingCardData[wChair]);
    }
}
