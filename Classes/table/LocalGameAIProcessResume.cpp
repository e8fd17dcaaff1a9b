#include <algorithm>
#include <cstring>

#include "Classes/rules/OpenHandCards.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "Classes/table/LocalGameServer.h"

// Taking a chair over in the middle of a hand. The player's view is what its events would have
// built: the own hand as slots (the drawn tile last), everybody's melds, the waits of declared
// opponents, the own declaration and kept-back triplets. Then the chair's pending turn or
// offer is answered through the same reactions as when the event comes.

namespace {

// The discard that goes with a declaration follows it after this long.
constexpr float kOutCardAfterDeclareDelay = 2.0f;

}  // namespace

void LocalGameAIProcess::resumeWithTable(const LocalGameServer& server) {
    m_scheduler.unscheduleAllForTarget(this);
    clearHand();
    if (server.isHandSettled()) return;
    const bool bDrawPending = server.getCurrentUser() == m_wChairID &&
                              server.getProvideUser() == m_wChairID &&
                              !server.isListenOutPending(m_wChairID);
    resumeMelds(server);
    resumeHand(server, bDrawPending);
    resumeTurn(server);
}

// Every chair's melds; a declared opponent's waits once its open hand has been shown.
void LocalGameAIProcess::resumeMelds(const LocalGameServer& server) {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        m_cbWeaveCount[wChairID] = server.getWeaveItemCount(wChairID);
        std::memcpy(m_WeaveItem[wChairID], server.getWeaveItemArray(wChairID),
                    sizeof(m_WeaveItem[wChairID]));
    }
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (wChairID == m_wChairID || !server.isUserListen(wChairID)) continue;
        if (server.isListenOutPending(wChairID)) continue;
        BYTE cbCardData[MAX_COUNT];
        const BYTE cbCardCount =
            openHandCards(server.getCardIndex(wChairID), server.getKouCard(wChairID),
                          server.getKouCount(wChairID), 0, cbCardData);
        getHuKouWithCard(cbCardData, std::min<BYTE>(cbCardCount, MAX_COUNT), wChairID,
                         m_cbHeardCard);
        m_bListenSeen[wChairID] = 1;
    }
    m_bListenSeen[m_wChairID] = server.isUserListen(m_wChairID) ? 1 : 0;
    m_cbKouCount = std::min<BYTE>(server.getKouCount(m_wChairID), CountArray(m_cbKouCard));
    std::memcpy(m_cbKouCard, server.getKouCard(m_wChairID), m_cbKouCount);
    m_bDeclareDiscarded = isListen() && !server.isListenOutPending(m_wChairID) ? 1 : 0;
}

// The own tiles in index order; a pending draw is left out, for its event to put it last.
void LocalGameAIProcess::resumeHand(const LocalGameServer& server, bool bDrawPending) {
    LocalGameLogic gameLogic;
    BYTE cbCardIndex[MAX_INDEX];
    std::memcpy(cbCardIndex, server.getCardIndex(m_wChairID), sizeof(cbCardIndex));
    if (bDrawPending) {
        BYTE& cbHeld = cbCardIndex[gameLogic.switchToCardIndex(server.getSendCardData())];
        if (cbHeld > 0) cbHeld--;
    }
    gameLogic.switchToCardData(cbCardIndex, m_cbHandCard);
    m_cbHandSlotCount = static_cast<BYTE>(MAX_COUNT - 3 * server.getWeaveItemCount(m_wChairID));
}

void LocalGameAIProcess::resumeTurn(const LocalGameServer& server) {
    const WORD wCurrentUser = server.getCurrentUser();
    if (wCurrentUser == INVALID_CHAIR) {
        const BYTE cbActionMask = server.getUserAction(m_wChairID);
        if (cbActionMask == WIK_NULL || server.hasAnswered(m_wChairID)) return;
        auto pOperateNotify = tw::RefPtr<GameOperateNotify>::adopt(new GameOperateNotify);
        pOperateNotify->wResumeUser = server.getResumeUser();
        pOperateNotify->cbActionMask = cbActionMask;
        pOperateNotify->cbActionCard = server.getProvideCard();
        operateNofifyEvent(nullptr, pOperateNotify.get());
        return;
    }
    if (wCurrentUser != m_wChairID) return;
    if (server.isListenOutPending(m_wChairID)) {
        delayFuncRunForOutCard(kOutCardAfterDeclareDelay);
    } else if (server.getProvideUser() == m_wChairID) {
        auto pSendCard = tw::RefPtr<GameSendCard>::adopt(new GameSendCard);
        pSendCard->cbCardData = server.getSendCardData();
        pSendCard->cbActionMask = server.getUserAction(m_wChairID);
        pSendCard->wCurrentUser = m_wChairID;
        pSendCard->wSendCardUser = m_wChairID;
        sendCardEvent(pSendCard.get());
    } else {
        reactToOwnClaim();
    }
}
