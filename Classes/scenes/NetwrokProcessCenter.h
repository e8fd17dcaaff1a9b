#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/platform/RoomClientRequestDelegate.h"
#include "Classes/scenes/DelayedTurnClock.h"
#include "Classes/scenes/TableTurnDisplay.h"
#include "Classes/view/TableCommandSink.h"
#include "Classes/widgets/AlertViewDelegate.h"
#include "engine/actions/PerformSelector.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace tw {
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace tw
class BoxedNumber;
class ChatLayer;
class GameEndInfo;
class GameListenCard;
class GameMessage;
class GameOperateNotify;
class GameOperateResult;
class GameOutCard;
class GameSendCard;
class GameServerInfo;
class GameStartInfo;
class GameStatusFree;
class GameStatusPlay;
class GameUserChat;
class GameUserTrustee;
class GlobalUserData;
class LanternMessageLayer;
class OnlineHandKeeper;
class RoomClientRequest;
class SettingsLayer;
class SparrowCardLayer;
class StusteeStatusLayer;
class TimerBackLayer;
class UserDictionary;
class UserFaceInfo;

// NetwrokProcessCenter is the online game: the own player at a table of a room server with
// two other people. It builds the same table screen as the offline game, follows the room
// client's notifications (the hand's events with the delays the choreography needs, the
// room's users and the panels of the own table, chat, system messages) and sends the
// player's decisions through the room client: it is the table's command sink of the network
// mode. Between hands it offers start or the three piao choices; after a hand it shows the
// result. When the connection is lost it connects again every 5 s, and the room server puts
// the player back into the running hand. While it lives it is the one online game
// (sharedProcessCenter).
class NetwrokProcessCenter : public tw::Layer,
                             public AlertViewDelegate,
                             public RoomClientRequestDelegate,
                             public TableCommandSink {
  public:
    static constexpr int kTagFirstPanel = TableTurnDisplay::kTagFirstPanel;
    static constexpr int kTagTitle = 206;
    static constexpr int kTagLeaveDuringHand = 201;
    static constexpr int kTagSentAway = 202;
    static constexpr int kTagMessage = 203;
    static constexpr int kTagMessageWithCancel = 204;
    static constexpr int kTagNoTable = 205;
    static constexpr float kClockSeconds = 19.0f;
    static constexpr float kHandEndClockSeconds = 30.0f;
    static constexpr float kBankerClockDelay = 8.0f;
    static constexpr float kOutCardDelay = 0.5f;
    static constexpr float kDrawDelay = 0.5f;
    static constexpr float kDrawClockDelay = 1.5f;
    static constexpr float kOfferDelay = 1.0f;
    static constexpr float kOfferClockDelay = 1.5f;
    static constexpr float kOthersClaimDelay = 1.2f;
    static constexpr float kOthersUpdateDelay = 0.55f;
    static constexpr float kOwnTrusteeDelay = 1.0f;
    static constexpr float kOpenHandsDelay = 0.5f;
    static constexpr float kResultDelay = 3.0f;
    static constexpr float kReadyAfterPiao = 1.0f;
    static constexpr float kTrusteeButtonPause = 2.0f;
    static constexpr float kRejoinOfferDelay = 2.5f;
    static constexpr float kLeaveDelay = 0.5f;
    static constexpr float kReconnectInterval = 5.0f;
    static constexpr const char* kReconnectKey = "userReconnection";
    static constexpr const char* kSentAwayText = "因为掉线您被请出了桌子，点击确定后将自动选择座位";

    template <class Data>
    using Member = void (NetwrokProcessCenter::*)(tw::Node* sender, Data* data);

    static NetwrokProcessCenter* processWithClientRequest(RoomClientRequest* client,
                                                          GameServerInfo* server,
                                                          UserDictionary* users);
    static NetwrokProcessCenter* sharedProcessCenter();
    bool initWithClientRequest(RoomClientRequest* client, GameServerInfo* server,
                               UserDictionary* users);
    ~NetwrokProcessCenter() override;

    // Buttons (sender: the pressed item, or none).
    virtual void chatCallback(tw::Ref* sender);
    virtual void setStusteeStatusCallback(tw::Ref* sender);
    virtual void settingsCallback(tw::Ref* sender);
    virtual void backGameCallback(tw::Ref* sender);
    virtual void bupiaoCallback(tw::Ref* sender);
    virtual void piaooneCallback(tw::Ref* sender);
    virtual void piaotwoCallback(tw::Ref* sender);
    virtual void startgameCallback(tw::Ref* sender);
    void alertViewOKClickokMenuItemCallback(AlertView* alertView) override;
    void alertViewCancelMenuItemCallback(AlertView* alertView) override;
    void RoomClientDidConnectionSuccess() override;
    void RoomClientDisconnectWithError() override;

    void addEventListener();
    void removeEventListener();

    // Hand events.
    void gameStartEvent(GameStartInfo* info);
    void outCardEvent(GameOutCard* card);
    void sendCardEvent(GameSendCard* card);
    void operateNofifyEvent(GameOperateNotify* notify);
    void operateResultEvent(GameOperateResult* result);
    void gameEndEvent(GameEndInfo* info);
    void gameSceneOfStatusFree(GameStatusFree* status);
    void userTrustee(GameUserTrustee* trustee);
    void gameListenCard(GameListenCard* card);
    void gameUpdateCard(GameListenCard* card);
    void gamePlayUnderUserOffLine(GameStatusPlay* status);

    // Room users, messages, leaving and reconnection.
    void userComeToRoom(GlobalUserData* user);
    void updateUserStatus(GlobalUserData* status);
    void updateUserScore(GlobalUserData* score);
    void userChatMessage(GameUserChat* chat);
    void tabaleSystemMessage(GameMessage* message);
    void displayUserInfo();
    void showUserScore(GlobalUserData* user);
    void setRoomTitle();
    void userReconnection();
    void delayPopscene();

    // Clock and panels.
    void setupTimer(tw::Node* sender, BoxedNumber* chair);
    void setupTimerDelay(BoxedNumber* chair, float seconds);
    // setupTimer for the chair after `delay` seconds, unless the turn ends first.
    void setupTimerLater(int chair, float delay);
    void stopUserFaceAction();
    void setUserReady(int chair, bool on);
    GlobalUserData* getUserDataWithTableChair(int chair) const;
    void showGameEnd(tw::Node* sender, GameEndInfo* record);
    void delaySendReady();

    template <class Data>
    void performSelector(Member<Data> member, Data* data, float delay);

    // The table's command sink.
    void outCard(std::uint8_t cbCard) override;
    void operateCard(std::uint8_t cbCard, std::uint8_t cbCode) override;
    void listenCard() override;
    void kouCard(const std::uint8_t* cbCards, int count) override;
    bool isTrustee() const override { return m_bTrustee; }
    void setStusteeStatusCallback() override { setStusteeStatusCallback(nullptr); }
    void backGameCallback() override { backGameCallback(nullptr); }
    void openChat() override { chatCallback(nullptr); }
    std::uint16_t ownChair() const override { return m_wOwnChairID; }
    std::vector<TableSeatedUser> seatedUsers() const override;

    void setDisconnected(bool disconnected) { m_bDisconnected = disconnected; }
    void update(float dt) override;
    void onEnter() override;

    RoomClientRequest* roomClient() const { return m_roomClient.get(); }
    UserDictionary* userDictionary() const { return m_userDictionary.get(); }
    const std::vector<tw::RefPtr<GlobalUserData>>& playerList() const { return m_playerList; }
    SparrowCardLayer* tableLayer() const { return m_tableLayer.get(); }
    TimerBackLayer* clock() const { return m_clock.get(); }
    StusteeStatusLayer* stusteeLayer() const { return m_stusteeLayer.get(); }
    ChatLayer* chatLayer() const { return m_chatLayer; }
    LanternMessageLayer* marqueeLayer() const { return m_marqueeLayer; }
    tw::Menu* startMenu() const { return m_startMenu; }
    tw::Sprite* drawSign() const { return m_drawSign; }
    tw::MenuItem* trusteeItem() const { return m_trusteeItem; }
    UserFaceInfo* panelOfChair(int chair) const;
    std::uint16_t ownTableID() const { return m_wOwnTableID; }
    bool isPlaying() const { return m_bPlaying; }
    bool isResultShown() const { return m_bResultShown; }
    bool isDisconnected() const { return m_bDisconnected; }
    bool canReconnect() const { return m_bCanReconnect; }

  private:
    void addScreen();
    void addStartMenu(bool piao);
    void afterStartChoice();
    void choosePiao(int choice);
    void stopClockAndFaces();
    void playVoice(const char* kind, int gender) const;
    void rebuildPlayerList(bool withScore);
    void addPanelOfUser(GlobalUserData* user);
    void addToMarquee(const std::string& text);
    void showAlert(const char* title, const std::string& text, int tag, bool withCancel);
    void leaveTableAfterMessage();
    void keepHands();
    void popResultScene();
    bool isOwnUser(const GlobalUserData* user) const;
    GlobalUserData* ownRecord() const;

    tw::RefPtr<RoomClientRequest> m_roomClient;
    // Keeps the own chair's hands in the hand history.
    std::unique_ptr<OnlineHandKeeper> m_handKeeper;
    tw::RefPtr<GameServerInfo> m_server;
    tw::RefPtr<UserDictionary> m_userDictionary;
    std::vector<tw::RefPtr<GlobalUserData>> m_playerList;
    tw::RefPtr<SparrowCardLayer> m_tableLayer;
    tw::RefPtr<TimerBackLayer> m_clock;
    DelayedTurnClock m_turnClock;
    tw::RefPtr<StusteeStatusLayer> m_stusteeLayer;
    tw::Menu* m_startMenu = nullptr;                // a child, made with the first idle table
    tw::Sprite* m_drawSign = nullptr;               // a child
    ChatLayer* m_chatLayer = nullptr;               // a child, made on demand
    SettingsLayer* m_settingsLayer = nullptr;       // a child, made on demand
    LanternMessageLayer* m_marqueeLayer = nullptr;  // a child, made with the first message
    tw::MenuItem* m_trusteeItem = nullptr;
    std::uint16_t m_wOwnTableID = 0xFFFF;
    std::uint16_t m_wOwnChairID = 0xFFFF;
    bool m_bPlaying = false;
    bool m_bTrustee = false;
    bool m_bResultShown = false;
    bool m_bDisconnected = false;
    bool m_bCanReconnect = true;
};

template <class Data>
void NetwrokProcessCenter::performSelector(Member<Data> member, Data* data, float delay) {
    tw::RefPtr<tw::Ref> held(data);
    tw::performSelector(this, delay, [this, member, data, held] { (this->*member)(this, data); });
}
