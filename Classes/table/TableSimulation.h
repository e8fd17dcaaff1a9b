#pragma once

#include <array>
#include <functional>
#include <utility>

#include "Classes/table/ComputerPlayerLevel.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "Classes/table/LocalGameServer.h"
#include "Classes/table/LocalGameServerDelegate.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

// One table played by three computer players on a scheduler of its own with virtual time:
// the server's two computer players and a third one for chair 0, which plays through the
// same seat commands as the person would. Idle time is skipped, so a hand takes as long as
// its decisions. Used by the simulator program, the benchmarks and the property tests.
class TableSimulation : public LocalGameServerDelegate {
  public:
    // What one hand came to: its banker, its hand record, the tiles left in the wall and the
    // seed it was dealt from.
    struct HandResult {
        WORD wBankerUser = INVALID_CHAIR;
        tw::RefPtr<GameEndInfo> pGameEnd;
        BYTE cbLeftCardCount = 0;
        HandSeed seed;
    };

    // Computer players of the given levels on chairs 0, 1 and 2 (all normal by default).
    explicit TableSimulation(const std::array<ComputerPlayerLevel, GAME_PLAYER>& levels = {});
    ~TableSimulation() override;

    // Plays one hand to its end. False when the table stopped without finishing the hand
    // (nothing left to run, or far more steps than any hand needs).
    bool playHand(HandResult& result);

    // Called after every scheduled step of a hand, with the table between two actions.
    void setStepObserver(std::function<void()> observer) { m_stepObserver = std::move(observer); }

    LocalGameServer& server() { return *m_pServer; }
    tw::Scheduler& scheduler() { return m_scheduler; }

    void gameStartEvent(GameStartInfo* pGameStart) override;
    void sendCardEvent(GameSendCard* pSendCard) override;
    void outCardEvent(GameOutCard* pOutCard) override;
    void operateNofifyEvent(GameOperateNotify* pOperateNotify) override;
    void operateResultEvent(GameOperateResult* pOperateResult) override;
    void gameEndEvent(GameEndInfo* pGameEnd) override;
    void listenCardEvent(GameListenCard* pListenCard) override;
    void gameUpdateCard(GameListenCard* pListenCard) override;

  private:
    tw::Scheduler m_scheduler;
    tw::RefPtr<LocalGameServer> m_pServer;
    tw::RefPtr<LocalGameAIProcess> m_pChairZero;
    tw::RefPtr<GameEndInfo> m_pGameEnd;
    std::function<void()> m_stepObserver;
};
