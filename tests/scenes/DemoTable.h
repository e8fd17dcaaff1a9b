#pragma once

#include <functional>

#include "Classes/scenes/LocalGameProcessCenter.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/LocalGameServer.h"
#include "Classes/table/LocalGameServerDelegate.h"
#include "Classes/view/SparrowCardLayer.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "tests/support/LogCapture.h"

// A hand of the offline game scene with the own chair on auto-play: the real scene with its
// table server, its delays and its seat commands. The demo listens in between the server and
// the scene, passing every event on unchanged, and reports moments worth a look (the first
// claim, the first kong, the end) once the screen has caught up with them. It needs a
// running application object, as the scene does.
class DemoTable : public LocalGameServerDelegate {
  public:
    enum class Moment { Claim, Kong, End };
    using Observer = std::function<void(Moment)>;

    explicit DemoTable(tw::Scene* scene);
    ~DemoTable() override;

    // Deals a hand, as the start button does, and hands the own chair to auto-play.
    void start();
    void setObserver(Observer observer) { m_observer = std::move(observer); }
    bool isOver() const { return m_end.get() != nullptr; }
    GameEndInfo* endRecord() const { return m_end.get(); }
    LocalGameProcessCenter& game() { return *m_game; }
    LocalGameServer& server() { return *m_game->tableServer(); }
    SparrowCardLayer* layer() const { return m_game->tableLayer(); }
    // Seat commands of the own chair the server refused.
    int refusedCommands() const;

    void gameStartEvent(GameStartInfo* info) override;
    void sendCardEvent(GameSendCard* card) override;
    void outCardEvent(GameOutCard* card) override;
    void operateNofifyEvent(GameOperateNotify* notify) override;
    void operateResultEvent(GameOperateResult* result) override;
    void gameEndEvent(GameEndInfo* info) override;
    void listenCardEvent(GameListenCard* card) override;
    void gameUpdateCard(GameListenCard* card) override;

  private:
    void report(Moment moment, float delay);

    tw::testing::LogCapture m_log;
    tw::RefPtr<LocalGameProcessCenter> m_game;
    tw::RefPtr<GameEndInfo> m_end;
    Observer m_observer;
    bool m_claimSeen = false;
    bool m_kongSeen = false;
};
