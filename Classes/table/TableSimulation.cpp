/*
 * Plays complete hands between computer players by running the scheduler's due steps one after
 * another. It is the server's delegate and forwards the events to the player in chair 0, while the
 * other chairs are set up in the server. The game end event also stores the result, and that ends
 * the loop in playHand.
 */
#include "Classes/table/TableSimulation.h"

namespace {

// A hand has at most a few hundred timed steps; many more means the table is stuck.
constexpr int kMaxStepsPerHand = 20000;

}  // namespace

TableSimulation::TableSimulation(const std::array<ComputerPlayerLevel, GAME_PLAYER>& levels)
    : m_pServer(tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer(m_scheduler))),
      m_pChairZero(makeComputerPlayer(levels[0], m_pServer.get(), 0, m_scheduler)) {
    m_pServer->setDelegate(this);
    for (WORD wChairID = 1; wChairID < GAME_PLAYER; ++wChairID) {
        // A Normal seat is left as the server already has it.
        if (levels[wChairID] != ComputerPlayerLevel::Normal) {
            m_pServer->setComputerSeat(wChairID, levels[wChairID]);
        }
    }
}

// The server is reference counted and could outlive this object, so it must not keep a pointer to
// it.
TableSimulation::~TableSimulation() { m_pServer->setDelegate(nullptr); }

bool TableSimulation::playHand(HandResult& result) {
    // A result left from the previous hand would end the loop before its first step.
    m_pGameEnd.reset();
    m_pServer->OnEventGameStart();
    result.wBankerUser = m_pServer->getBankerUser();
    for (int nStep = 0; !m_pGameEnd; ++nStep) {
        // Gives up when nothing is scheduled or after 20000 steps; result then holds only the new
        // banker.
        if (nStep == kMaxStepsPerHand || !m_scheduler.runNextDue()) return false;
        if (m_stepObserver) m_stepObserver();
    }
    result.pGameEnd = m_pGameEnd;
    result.cbLeftCardCount = m_pServer->getLeftCardCount();
    result.seed = m_pServer->getHandSeed();
    return true;
}

void TableSimulation::gameStartEvent(GameStartInfo* pGameStart) {
    m_pChairZero->gameStartEvent(pGameStart);
}

void TableSimulation::sendCardEvent(GameSendCard* pSendCard) {
    m_pChairZero->sendCardEvent(pSendCard);
}

void TableSimulation::outCardEvent(GameOutCard* pOutCard) { m_pChairZero->outCardEvent(pOutCard); }

void TableSimulation::operateNofifyEvent(GameOperateNotify* pOperateNotify) {
    m_pChairZero->operateNofifyEvent(nullptr, pOperateNotify);
}

void TableSimulation::operateResultEvent(GameOperateResult* pOperateResult) {
    m_pChairZero->operateResultEvent(pOperateResult);
}

void TableSimulation::gameEndEvent(GameEndInfo* pGameEnd) {
    m_pChairZero->gameEndEvent(pGameEnd);
    m_pGameEnd = pGameEnd;
}

void TableSimulation::listenCardEvent(GameListenCard* pListenCard) {
    m_pChairZero->listenCardEvent(pListenCard);
}

void TableSimulation::gameUpdateCard(GameListenCard* pListenCard) {
    m_pChairZero->gameUpdateCard(pListenCard);
}
