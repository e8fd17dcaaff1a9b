/*
 * Closes a hand by one of two routes that meet in settle(). A normal end arrives through
 * onGameEnd(), which collects the piao and, at the last chair, schedules the settlement; a
 * departure goes through leaveHand() and endWithLeaver(), which settles at once. Both build the
 * HandSettlement while m_handId and the chairs' users still describe this hand, because
 * finishHand() then clears the running state.
 */
#include <cstring>

#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/HandLine.h"
#include "server/room/PiaoScore.h"
#include "server/room/RoomTable.h"

// The end of a hand: the piao on top of the table's scores, the hand record to every chair,
// and the settlement the room stores before any chair hears the end. A chair that leaves a running
// hand ends it at once.

namespace {

template <class T, std::size_t N>
void copyArray(const T (&from)[N], T (&to)[N]) {
    std::copy(std::begin(from), std::end(from), to);
}

// Copies just the fields that piaoScore() and settlement() work from; the card fields stay zero.
CMD_S_GameEnd endMessage(const GameEndInfo& info) {
    CMD_S_GameEnd GameEnd{};
    GameEnd.wProvideUser = info.wProvideUser;
    GameEnd.cbProvideCard = info.cbProvideCard;
    copyArray(info.dwChiHuKind, GameEnd.dwChiHuKind);
    copyArray(info.lGameScore, GameEnd.lGameScore);
    GameEnd.wLeftUser = info.wLeftUser;
    return GameEnd;
}

}  // namespace

// The table builds one record per chair in chair order; the piao is worked out on the first.
void RoomTable::onGameEnd(WORD wChairID, GameEndInfo& info) {
    // Chair 0 must come first: its call fills m_lHandPiaoScore, which the calls for the other
    // chairs and settlement() read.
    if (wChairID == 0)
        piaoScore(endMessage(info), m_cbHandPiao, m_lHandCellScore, m_lHandPiaoScore);
    copyArray(m_lHandPiaoScore, info.lPiaoScore);
    if (wChairID != GAME_PLAYER - 1) return;
    HandSettlement settled = settlement(endMessage(info), INVALID_CHAIR);
    settled.line = handLine(info);
    // The lambda holds its own copy of the settlement, since the local one is gone when the
    // scheduler runs it. Until then m_bPlaying stays true.
    m_scheduler.performAfter(this, 0.0f, [this, settled] { settle(settled); });
}

void RoomTable::settle(const HandSettlement& settled) {
    // If storing throws, nothing below runs: no held end goes out and the hand is not finished.
    m_listener.storeHand(settled);
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        std::vector<BYTE> end;
        // Swapping empties the slot before sending, so a held end cannot go out again with a later
        // hand.
        end.swap(m_heldEnds[wChairID]);
        if (end.empty()) continue;
        m_listener.sendToChair(m_wTableID, wChairID, MDM_GF_GAME, SUB_S_GAME_END, end.data(),
                               static_cast<WORD>(end.size()));
    }
    finishHand();
    m_listener.handSettled(settled);
}

void RoomTable::finishHand() {
    m_bPlaying = false;
    announceSeed();
    m_handId = 0;
    dropStandIns();
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        cancelClock(wChairID);
        if (!m_chairs[wChairID].bTrustee) continue;
        // Cleared before the broadcast, which reads the flag from the chair.
        m_chairs[wChairID].bTrustee = false;
        if (m_chairs[wChairID].dwUserID != 0) broadcastTrustee(wChairID);
    }
    m_listener.tableStatusChanged(m_wTableID);
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        m_listener.chairStatusChanged(m_wTableID, wChairID);
    }
}

std::string RoomTable::handLine(const GameEndInfo& info) const {
    HandLine line;
    line.nHand = m_dwHandNumber;
    line.wBankerUser = m_pServer->getBankerUser();
    line.pGameEnd = &info;
    line.cbLeftCardCount = m_pServer->getLeftCardCount();
    line.seed = m_pServer->getHandSeed();
    // Table 3 with users 11, 12 and 13 gives "table":3,"users":[11,12,13].
    line.extraFields = "\"table\":" + std::to_string(m_wTableID) + ",\"users\":[" +
                       std::to_string(m_chairs[0].dwUserID) + "," +
                       std::to_string(m_chairs[1].dwUserID) + "," +
                       std::to_string(m_chairs[2].dwUserID) + "]";
    return line.text();
}

HandSettlement RoomTable::settlement(const CMD_S_GameEnd& GameEnd, WORD wLeftUser) const {
    HandSettlement settled;
    settled.wTableID = m_wTableID;
    settled.handId = m_handId;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        HandSettlement::Chair& chair = settled.chairs[wChairID];
        chair.dwUserID = m_chairs[wChairID].dwUserID;
        chair.lHandScore = GameEnd.lGameScore[wChairID];
        chair.lPiaoScore = m_lHandPiaoScore[wChairID];
        // The order matters: leaving outranks everything, and a winning chair counts as Win even
        // if its total is negative. A chair that neither won nor lost score keeps the default
        // outcome.
        if (wChairID == wLeftUser) {
            chair.outcome = HandSettlement::Outcome::Flee;
        } else if (GameEnd.dwChiHuKind[wChairID] == WIK_CHI_HU) {
            chair.outcome = HandSettlement::Outcome::Win;
        } else if (chair.total() < 0) {
            chair.outcome = HandSettlement::Outcome::Loss;
        }
    }
    return settled;
}

bool RoomTable::leaveHand(WORD wChairID) {
    if (wChairID >= GAME_PLAYER || m_chairs[wChairID].dwUserID == 0 || !m_bPlaying) return false;
    // Covers the gap between onGameEnd() and the scheduled settle(): the hand still counts as
    // playing there, and a departure would settle it a second time.
    if (m_pServer->isHandSettled()) return false;
    endWithLeaver(wChairID);
    return true;
}

// The leaver pays each other chair the flee stake; every hand is shown. The table server's
// hand stays where it stopped until the next deal resets it.
void RoomTable::endWithLeaver(WORD wChairID) {
    CMD_S_GameEnd GameEnd{};
    GameEnd.wProvideUser = INVALID_CHAIR;
    GameEnd.wLeftUser = wChairID;
    const LONG lStake = m_settings.lFleeCells * m_lHandCellScore;
    LocalGameLogic gameLogic;
    for (WORD wChair = 0; wChair < GAME_PLAYER; ++wChair) {
        // With 8 flee cells and a cell score of 1 the stake is 8: the leaver gets -16 and the two
        // others 8 each, so the scores sum to zero.
        GameEnd.lGameScore[wChair] = wChair == wChairID ? -2 * lStake : lStake;
        GameEnd.cbCardCount[wChair] =
            gameLogic.switchToCardData(m_pServer->getCardIndex(wChair), GameEnd.cbCardData[wChair]);
        GameEnd.bMingPai[wChair] = m_pServer->isUserListen(wChair) ? 1 : 0;
        // Zeroed before settlement() reads it, so an abandoned hand carries no piao.
        m_lHandPiaoScore[wChair] = 0;
    }
    HandSettlement settled = settlement(GameEnd, wChairID);
    settled.line = handLine(GameEndInfo(GameEnd));
    for (WORD wChair = 0; wChair < GAME_PLAYER; ++wChair) {
        sendGame(wChair, SUB_S_GAME_END, &GameEnd, sizeof(GameEnd));
    }
    settle(settled);
}
