#pragma once

#include <functional>
#include <vector>

#include "Classes/table/GameEndInfo.h"
#include "Classes/table/LocalGameServer.h"
#include "Classes/table/LocalGameServerDelegate.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Scene.h"

// A hand of the offline table server shown on a table layer, as the offline game scene shows
// it: the server's events reach the layer with that scene's delays, and chair 0 is played by
// the table itself on auto-play, its discards and answers going back to the server as seat
// commands. Chairs 1 and 2 are the server's own computer players. Moments worth a look (the
// first claim, the first kong, the end) are reported once the screen has caught up.
class DemoTable : public LocalGameServerDelegate, public TableCommandSink {
  public:
    enum class Moment { Claim, Kong, End };
    using Observer = std::function<void(Moment)>;

    explicit DemoTable(tw::Scene* scene);
    ~DemoTable() override;

    void start() { m_server->OnEventGameStart(); }
    void setObserver(Observer observer) { m_observer = std::move(observer); }
    bool isOver() const { return m_end.get() != nullptr; }
    GameEndInfo* endRecord() const { return m_end.get(); }
    LocalGameServer& server() { return *m_server; }
    SparrowCardLayer* layer() const { return m_layer; }
    // Seat commands the server refused.
    int refusedCommands() const { return m_refused; }

    // Events of the table server for chair 0.
    void gameStartEvent(GameStartInfo* info) override;
    void sendCardEvent(GameSendCard* card) override;
    void outCardEvent(GameOutCard* card) override;
    void operateNofifyEvent(GameOperateNotify* notify) override;
    void operateResultEvent(GameOperateResult* result) override;
    void gameEndEvent(GameEndInfo* info) override;
    void listenCardEvent(GameListenCard* card) override;
    void gameUpdateCard(GameListenCard* card) override;

    // What the table sends for chair 0.
    void outCard(std::uint8_t cbCard) override;
    void operateCard(std::uint8_t cbCard, std::uint8_t cbCode) override;
    void listenCard() override;
    void kouCard(const std::uint8_t* cbCards, int count) override;
    bool isTrustee() const override { return true; }
    void setStusteeStatusCallback() override {}
    void backGameCallback() override {}
    std::uint16_t ownChair() const override { return 0; }
    std::vector<TableSeatedUser> seatedUsers() const override;

  private:
    void report(Moment moment, float delay);
    void command(WORD subCommand, const void* data, WORD size);

    SparrowCardLayer* m_layer = nullptr;
    tw::RefPtr<LocalGameServer> m_server;
    tw::RefPtr<GameEndInfo> m_end;
    Observer m_observer;
    bool m_claimSeen = false;
    bool m_kongSeen = false;
    int m_refused = 0;
};
