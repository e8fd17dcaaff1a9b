#include <cstring>

#include "Classes/rules/OpenHandCards.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "Classes/table/LocalGameServer.h"
#include "Classes/table/LocalGameServerDelegate.h"

// Delivery of the table's events: each record goes to chairs 0, 1 and 2 in that order,
// synchronously, each through its seat or its computer player. A receiver that keeps a record
// retains it. The records of the frequent events are reused from one event to the next while
// nobody else holds the last one, so a simulated hand allocates nothing per discard or draw.

namespace {

template <class Record>
void deliverToChair(const LocalGameServer& server, WORD wChairID, Record* pRecord,
                    void (LocalGameServerDelegate::*toDelegate)(Record*),
                    void (LocalGameAIProcess::*toAIProcess)(Record*)) {
    if (LocalGameServerDelegate* pSeat = server.getSeat(wChairID)) {
        (pSeat->*toDelegate)(pRecord);
    } else if (LocalGameAIProcess* pAIProcess = server.AIProcessWithChair(wChairID)) {
        (pAIProcess->*toAIProcess)(pRecord);
    }
}

template <class Record>
void deliverToAll(const LocalGameServer& server, Record* pRecord,
                  void (LocalGameServerDelegate::*toDelegate)(Record*),
                  void (LocalGameAIProcess::*toAIProcess)(Record*)) {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        deliverToChair(server, wChairID, pRecord, toDelegate, toAIProcess);
    }
}

// The server's kept record refilled from the message, or a fresh one (kept from now on) when a
// receiver still holds the old one or a delivery of the same kind is under way.
template <class Record, class Message>
tw::RefPtr<Record> reusedRecord(tw::RefPtr<Record>& pKept, const Message& message) {
    if (pKept && pKept->getReferenceCount() == 1) {
        pKept->assign(message);
    } else {
        pKept = tw::RefPtr<Record>::adopt(new Record(message));
    }
    return pKept;
}

}  // namespace

// One start record, refilled with each receiver's own tiles and first-turn actions.
void LocalGameServer::sendGameStart() {
    auto pGameStart = tw::RefPtr<GameStartInfo>::adopt(new GameStartInfo);
    pGameStart->wBankerUser = m_wBankerUser;
    pGameStart->wCurrentUser = m_wCurrentUser;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        pGameStart->cbUserAction = m_cbUserAction[wChairID];
        std::memset(pGameStart->cbCardData, 0, sizeof(pGameStart->cbCardData));
        m_gameLogic->switchToCardData(m_cbCardIndex[wChairID], pGameStart->cbCardData);
        deliverToChair(*this, wChairID, pGameStart.get(), &LocalGameServerDelegate::gameStartEvent,
                       &LocalGameAIProcess::gameStartEvent);
    }
}

void LocalGameServer::sendOutCard(WORD wChairID, BYTE cbCardData) {
    CMD_S_OutCard OutCard{};
    OutCard.wOutCardUser = wChairID;
    OutCard.cbOutCardData = cbCardData;
    const auto pOutCard = reusedRecord(m_pOutCardRecord, OutCard);
    deliverToAll(*this, pOutCard.get(), &LocalGameServerDelegate::outCardEvent,
                 &LocalGameAIProcess::outCardEvent);
}

void LocalGameServer::sendSendCard(WORD wChairID, BYTE cbCardData, bool bTail) {
    CMD_S_SendCard SendCard{};
    SendCard.cbCardData = cbCardData;
    SendCard.cbActionMask = m_cbUserAction[wChairID];
    SendCard.wCurrentUser = wChairID;
    SendCard.wSendCardUser = wChairID;
    SendCard.bTail = bTail ? 1 : 0;
    const auto pSendCard = reusedRecord(m_pSendCardRecord, SendCard);
    deliverToAll(*this, pSendCard.get(), &LocalGameServerDelegate::sendCardEvent,
                 &LocalGameAIProcess::sendCardEvent);
}

void LocalGameServer::sendOperateResult(const CMD_S_OperateResult& OperateResult) {
    const auto pOperateResult = reusedRecord(m_pOperateResultRecord, OperateResult);
    deliverToAll(*this, pOperateResult.get(), &LocalGameServerDelegate::operateResultEvent,
                 &LocalGameAIProcess::operateResultEvent);
}

void LocalGameServer::sendListenCard(WORD wChairID) {
    CMD_S_ListenCard ListenCard{};
    ListenCard.wChairID = wChairID;
    auto pListenCard = tw::RefPtr<GameListenCard>::adopt(new GameListenCard(ListenCard));
    deliverToAll(*this, pListenCard.get(), &LocalGameServerDelegate::listenCardEvent,
                 &LocalGameAIProcess::listenCardEvent);
}

// The open hand of a declared chair: its concealed tiles without the kept-back triplets, and
// the count of all its concealed tiles.
void LocalGameServer::sendUpdateCard(WORD wChairID) {
    CMD_S_ListenCard ListenCard{};
    ListenCard.wChairID = wChairID;
    ListenCard.cbCardCount = openHandCards(m_cbCardIndex[wChairID], m_cbKouCard[wChairID],
                                           m_cbKouCount[wChairID], 0, ListenCard.cbCardData);
    const auto pListenCard = reusedRecord(m_pUpdateCardRecord, ListenCard);
    deliverToAll(*this, pListenCard.get(), &LocalGameServerDelegate::gameUpdateCard,
                 &LocalGameAIProcess::gameUpdateCard);
}

void LocalGameServer::sendOperateNotifyTo(WORD wChairID) {
    CMD_S_OperateNotify OperateNotify{};
    OperateNotify.wResumeUser = m_wResumeUser;
    OperateNotify.cbActionMask = m_cbUserAction[wChairID];
    OperateNotify.cbActionCard = m_cbProvideCard;
    auto pOperateNotify =
        tw::RefPtr<GameOperateNotify>::adopt(new GameOperateNotify(OperateNotify));
    if (LocalGameServerDelegate* pSeat = getSeat(wChairID)) {
        pSeat->operateNofifyEvent(pOperateNotify.get());
    } else if (LocalGameAIProcess* pAIProcess = AIProcessWithChair(wChairID)) {
        pAIProcess->operateNofifyEvent(nullptr, pOperateNotify.get());
    }
}

// A record of its own for every chair, built from the same message.
void LocalGameServer::sendGameEnd(const CMD_S_GameEnd& GameEnd) {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        auto pGameEnd = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo(GameEnd));
        deliverToChair(*this, wChairID, pGameEnd.get(), &LocalGameServerDelegate::gameEndEvent,
                       &LocalGameAIProcess::gameEndEvent);
    }
}
