#pragma once

#include <string>

#include "Classes/platform/RoomClientRequestDelegate.h"
#include "Classes/table/GameCommandTarget.h"
#include "apps/tilewright-bot/BotAccount.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefPtr.h"

namespace tw {
class Scheduler;
}
class BotDispatch;
class GameEndInfo;
class GameServerInfo;
class GameStatusFree;
class GlobalUserData;
class LocalGameAIProcess;
class PlazaClientRequest;
class RoomClientRequest;

// One bot: a player without a screen. It logs in at the login server (registering its
// account the first time), enters a room, sits down at any free place, chooses piao when the
// room plays it, and plays every hand with the computer player's decisions, all through the
// same login and room clients the game uses. After its hands it stands up and is done; a
// failure it cannot get past (a refused registration or room logon) also ends it. Each bot
// has its own notification centre: what its connections post while BotDispatch hands on
// their packets reaches its observers only, however many bots share the process.
class BotPlayer : public RoomClientRequestDelegate, public GameCommandTarget {
  public:
    enum class State { Idle, LoggingIn, Registering, EnteringRoom, Seated, Done, Failed };

    struct Settings {
        std::string name;
        std::string digest;  // of the password
        std::string room;    // the room's name; empty: the first room of the list
        int piao = -1;       // 0, 1 or 2; -1: a random choice each hand
        long hands = 0;      // 0: no limit
        // The clock the computer player's reaction delays run on; none: the main scheduler.
        // A faster one makes the bot think faster while its connection keeps real time.
        tw::Scheduler* thinking = nullptr;
        bool quiet = false;  // say only why it gives up
    };

    explicit BotPlayer(const Settings& settings);
    ~BotPlayer() override;
    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;

    // Starts the login; the rest happens on the main scheduler's thread.
    void start();
    // Bots whose login has started and not yet ended (in a login, a registration or the wait
    // for the room list).
    static long loggingInCount();

    State state() const { return m_state; }
    bool isFinished() const { return m_state == State::Done || m_state == State::Failed; }
    long handsPlayed() const { return m_nHands; }
    long chatsHeard() const { return m_nChats; }
    const std::string& name() const { return m_settings.name; }
    const std::string& failure() const { return m_failure; }
    RoomClientRequest* roomClient() const { return m_roomClient.get(); }
    tw::NotificationCenter& notifications() { return m_notifications; }

    void RoomClientDisconnectWithError() override;
    bool OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize,
                           WORD wChairID) override;

  private:
    void login(bool registration);
    void addLoginObservers();
    void onLoginError(const std::string& text);
    void onServerList(tw::Ref* list);
    void enterRoom(GameServerInfo* server);
    void addRoomObservers();
    void onUserCome(GlobalUserData* user);
    void onUserStatus(GlobalUserData* status);
    void onTableInfo();
    void enterTable();
    void onTableScene(GameStatusFree* status);
    void getReady();
    void onHandEnd(const GameEndInfo* record);
    static std::string outcomeText(const GameEndInfo& record);
    void leave();
    void fail(const std::string& why);
    void endLogin();
    bool lostLoginConnection() const;
    void say(const std::string& line) const;

    Settings m_settings;
    BotAccount m_account;
    tw::NotificationCenter m_notifications;
    // Where the login client reports a lost connection, while the login lasts.
    tw::NotificationCenter* m_pLossCenter = nullptr;
    bool m_bLoggingIn = false;
    bool m_bLoginAnswered = false;
    tw::RefPtr<PlazaClientRequest> m_plazaClient;
    tw::RefPtr<BotDispatch> m_plazaDispatch;
    tw::RefPtr<RoomClientRequest> m_roomClient;
    tw::RefPtr<BotDispatch> m_roomDispatch;
    tw::RefPtr<LocalGameAIProcess> m_ai;
    State m_state = State::Idle;
    bool m_bPiaoEnabled = false;
    bool m_bEnteredTable = false;
    bool m_bReadySent = false;
    bool m_bAskedTrustee = false;
    long m_nHands = 0;
    long m_nChats = 0;
    std::string m_failure;
};
