#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/scenes/DelayedTurnClock.h"
#include "Classes/scenes/TableTurnDisplay.h"
#include "Classes/table/HandRecorder.h"
#include "Classes/table/LocalGameServerDelegate.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/actions/PerformSelector.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace tw {
class Menu;
class Ref;
class Sprite;
}  // namespace tw
class BoxedNumber;
class ChatLayer;
class GlobalUserData;
class LocalGameServer;
class SettingsLayer;
class SparrowCardLayer;
class StusteeStatusLayer;
class TimerBackLayer;
class UserFaceInfo;

// LocalGameProcessCenter is the offline game: the person at chair 0 against two computer
// players run by the in-process table server. It builds the table screen, receives chair 0's
// events from the server and hands them to the table layer with the delays the on-screen
// choreography needs, runs the turn clock and the player panels, turns the player's decisions
// into seat commands, and shows each hand's result. While it lives it is the one offline game
// (sharedProcessCenter) and the table's command sink; it replaces the application's own user
// record with the offline player's and puts the old one back when the player leaves.
class LocalGameProcessCenter : public tw::Layer,
                               public LocalGameServerDelegate,
                               public TableCommandSink {
  public:
    static constexpr int kTagFirstPanel = TableTurnDisplay::kTagFirstPanel;
    static constexpr float kClockSeconds = 19.0f;
    static constexpr float kBankerClockDelay = 10.0f;
    static constexpr float kDrawDelay = 0.5f;
    static constexpr float kDrawClockDelay = 1.5f;
    static constexpr float kOfferDelay = 1.0f;
    static constexpr float kOfferClockDelay = 1.5f;
    static constexpr float kOthersClaimDelay = 1.0f;
    static constexpr float kResultDelay = 3.0f;
    static constexpr const char* kOwnName = "小卡卡";

    template <class Data>
    using Member = void (LocalGameProcessCenter::*)(tw::Node* sender, Data* data);

    static LocalGameProcessCenter* gameProcess();
    static LocalGameProcessCenter* sharedProcessCenter();
    ~LocalGameProcessCenter() override;
    bool init();

    // Buttons (sender: the pressed item, or none).
    virtual void chatCallback(tw::Ref* sender);
    virtual void setStusteeStatusCallback(tw::Ref* sender);
    virtual void settingsCallback(tw::Ref* sender);
    virtual void backGameCallback(tw::Ref* sender);
    virtual void startgameCallback(tw::Ref* sender);

    // Chair 0's events from the table server.
    void gameStartEvent(GameStartInfo* info) override;
    void sendCardEvent(GameSendCard* card) override;
    void outCardEvent(GameOutCard* card) override;
    void operateNofifyEvent(GameOperateNotify* notify) override;
    void operateResultEvent(GameOperateResult* result) override;
    void gameEndEvent(GameEndInfo* info) override;
    void listenCardEvent(GameListenCard* card) override;
    void gameUpdateCard(GameListenCard* card) override;

    // Seat commands of the own chair.
    void outCard(std::uint8_t cbCard) override;
    void operateNotifyProcess(std::uint8_t cbCard, std::uint8_t cbCode);
    void sendListenCard();
    void sendKoucard(const std::uint8_t* cbCards, int count);

    void setupTimer(tw::Node* sender, BoxedNumber* chair);
    // setupTimer for the chair after `delay` seconds, unless the turn ends first.
    void setupTimerLater(int chair, float delay);
    void stopUserFaceAction();
    void displayUserInfo();
    void showGameEnd(tw::Node* sender, GameEndInfo* record);

    template <class Data>
    void performSelector(Member<Data> member, Data* data, float delay);

    // The table's command sink.
    void operateCard(std::uint8_t cbCard, std::uint8_t cbCode) override;
    void listenCard() override { sendListenCard(); }
    void kouCard(const std::uint8_t* cbCards, int count) override { sendKoucard(cbCards, count); }
    bool isTrustee() const override { return m_bTrustee; }
    void setStusteeStatusCallback() override { setStusteeStatusCallback(nullptr); }
    void backGameCallback() override { backGameCallback(nullptr); }
    void openChat() override { chatCallback(nullptr); }
    std::uint16_t ownChair() const override;
    std::vector<TableSeatedUser> seatedUsers() const override;

    const std::vector<tw::RefPtr<GlobalUserData>>& playerList() const { return m_playerList; }
    SparrowCardLayer* tableLayer() const { return m_tableLayer.get(); }
    LocalGameServer* tableServer() const { return m_tableServer.get(); }
    TimerBackLayer* clock() const { return m_clock.get(); }
    StusteeStatusLayer* stusteeLayer() const { return m_stusteeLayer.get(); }
    ChatLayer* chatLayer() const { return m_chatLayer; }
    SettingsLayer* settingsLayer() const { return m_settingsLayer; }
    tw::Menu* startMenu() const { return m_startMenu; }
    tw::Sprite* drawSign() const { return m_drawSign; }
    UserFaceInfo* panelOfChair(int chair) const;

  private:
    void addScreen();
    void addStartMenu();
    void showStartMenu(bool overDrawnHand);
    void addPanels();
    void stopClockAndFaces();
    void playVoice(const char* kind, int chair) const;
    void sendCommand(std::uint16_t subCommand, const void* data, std::uint16_t size);
    void keepHand(HandRecord& record);

    tw::RefPtr<LocalGameServer> m_tableServer;
    // Stands between the table server and this scene, keeping each hand for the history.
    std::unique_ptr<HandRecorder> m_recorder;
    tw::RefPtr<SparrowCardLayer> m_tableLayer;
    tw::RefPtr<TimerBackLayer> m_clock;
    DelayedTurnClock m_turnClock;
    tw::RefPtr<StusteeStatusLayer> m_stusteeLayer;
    ChatLayer* m_chatLayer = nullptr;          // a child, made on demand
    SettingsLayer* m_settingsLayer = nullptr;  // a child
    tw::Menu* m_startMenu = nullptr;           // a child
    tw::Sprite* m_drawSign = nullptr;          // a child
    std::vector<tw::RefPtr<GlobalUserData>> m_playerList;
    tw::RefPtr<GlobalUserData> m_savedUser;
    bool m_bTrustee = false;
};

template <class Data>
void LocalGameProcessCenter::performSelector(Member<Data> member, Data* data, float delay) {
    tw::RefPtr<tw::Ref> held(data);
    tw::performSelector(this, delay, [this, member, data, held] { (this->*member)(this, data); });
}
