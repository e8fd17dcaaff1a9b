#pragma once

#include <asio.hpp>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/platform/TableFrameMessages.h"
#include "engine/core/Scheduler.h"
#include "server/core/Clock.h"
#include "server/core/Connection.h"
#include "server/login/PasswordHasher.h"
#include "server/room/HandJournal.h"
#include "server/room/HandJournalStore.h"
#include "server/room/RoomSettings.h"
#include "server/room/RoomStore.h"
#include "server/room/RoomTable.h"
#include "server/room/RoomUser.h"
#include "server/storage/OperatorMessages.h"
#include "server/storage/RoomRegistry.h"

namespace tw::server {

// The state of one room and everything its users do in it, on the room's I/O thread: logons
// (checked on a worker thread), the users and their announcements, seats, the tables and
// their hands on the room's scheduler (driven by the room's clock), chat, relief, dropped
// connections with their seats held, and the hands journaled and settled in the store (on
// the room's thread, so that a hand's steps reach the store in the order they happen). The
// worker threads must be joined before the service goes away.
class RoomService : public RoomTableListener, public HandJournal {
  public:
    static constexpr const char* kWrongCredentials = "帐号或密码错误";
    static constexpr const char* kUnavailable = "服务器忙，请稍后再试";

    RoomService(const RoomSettings& settings, Database& database, asio::io_context& context,
                asio::thread_pool& workers, const Clock& clock);
    ~RoomService() override;

    // Connection events.
    void logon(const std::shared_ptr<Connection>& connection, DWORD dwUserID, std::string digest,
               std::function<void(DWORD)> onAdmitted);
    void connectionClosed(DWORD dwUserID, const Connection* pConnection);

    // Requests of a logged-on user.
    void sitDown(DWORD dwUserID, WORD wTableID, WORD wChairID);
    void standUp(DWORD dwUserID);
    void leaveGame(DWORD dwUserID);
    void askRelief(DWORD dwUserID);
    void enterTable(DWORD dwUserID);
    void ready(DWORD dwUserID);
    bool gameCommand(DWORD dwUserID, WORD wSubCmdID, const void* pData, WORD wDataSize);
    void chat(DWORD dwUserID, const CMD_GF_UserChat& message);

    // Rebuilds every hand the journal holds open for this room, with the seats held for
    // users who have not logged on again. Called once, before the room serves.
    void resumeHands();

    // The room's clock moved on: runs what fell due on the tables and the held seats.
    void tick();
    // Writes the room's entry in the registry on a worker (every 5 s of the room's clock),
    // tells every user the online count and fetches the operator's new messages.
    void heartbeat();
    RoomEntry registryEntry() const;
    // A message of the operator to every user.
    void systemMessage(WORD wMessageType, const std::string& utf8Text);

    std::size_t onlineCount() const;
    // Logons being checked on a worker; safe from any thread.
    int logonsInProgress() const { return m_nLogonsInProgress.load(); }
    const RoomUser* user(DWORD dwUserID) const;
    const RoomTable& table(WORD wTableID) const { return *m_tables.at(wTableID); }

    // RoomTableListener.
    void sendToChair(WORD wTableID, WORD wChairID, WORD wMainCmdID, WORD wSubCmdID,
                     const void* pData, WORD wDataSize) override;
    void chairStatusChanged(WORD wTableID, WORD wChairID) override;
    void tableStatusChanged(WORD wTableID) override;
    void storeHand(const HandSettlement& settlement) override;
    void handSettled(const HandSettlement& settlement) override;

    // HandJournal.
    std::optional<std::int64_t> handStarted(const JournalHandStart& start) override;
    bool commandAccepted(std::int64_t handId, std::uint32_t seq,
                         const JournalCommand& command) override;

  private:
    void admit(const std::shared_ptr<Connection>& connection, const Account& account);
    void sendLogonSequence(const RoomUser& user);
    void send(const RoomUser& user, WORD wMainCmdID, WORD wSubCmdID,
              const std::vector<std::uint8_t>& payload);
    void broadcast(WORD wMainCmdID, WORD wSubCmdID, const std::vector<std::uint8_t>& payload,
                   DWORD dwExceptUserID = 0);
    // A user's status reaches the user and whoever sits at its table, and at the table it
    // has just left; never the whole room, so that a room of thousands stays linear.
    void announceStatus(RoomUser& user, WORD wFormerTableID = INVALID_TABLE);
    // What is said of `about` reaches it and the users at its table (and a former one).
    void tellAround(const RoomUser& about, WORD wMainCmdID, WORD wSubCmdID,
                    const std::vector<std::uint8_t>& payload, WORD wFormerTableID = INVALID_TABLE);
    void tellTable(WORD wTableID, WORD wMainCmdID, WORD wSubCmdID,
                   const std::vector<std::uint8_t>& payload, DWORD dwExceptUserID = 0);
    // A user who has just sat down and the users already at that table learn of each other,
    // as they would have at the logon in a room that announced everybody.
    void introduceAtTable(const RoomUser& user);
    BYTE statusOf(const RoomUser& user) const;
    RoomUser* userAt(WORD wTableID, WORD wChairID);
    bool findPlace(WORD& wTableID, WORD& wChairID) const;
    const char* placeRefusal(const RoomUser& user, WORD wTableID, WORD wChairID) const;
    void refuseSeat(const RoomUser& user, const std::string& reason, bool bLackGold);
    void freeSeat(RoomUser& user);
    void holdSeat(RoomUser& user);
    bool resumeHand(const JournaledHand& hand);
    void seatHeldUser(const Account& account, WORD wTableID, WORD wChairID);
    void onHoldExpired(DWORD dwUserID);
    void removeUser(DWORD dwUserID);
    void applyAccount(const Account& account);
    bool takeChatToken(RoomUser& user);
    void pollOperatorMessages();
    void sendOperatorMessages(const std::vector<OperatorMessage>& messages);
    double now() const;

    RoomSettings m_settings;
    Database& m_database;
    RoomStore m_store;
    HandJournalStore m_journal;
    RoomRegistry m_registry;
    OperatorMessages m_operatorMessages;
    // The last operator message sent; older ones (from before the start) are not shown.
    std::int64_t m_lastOperatorMessage = 0;
    PasswordHasher m_hasher;
    asio::io_context& m_context;
    asio::thread_pool& m_workers;
    const Clock& m_clock;
    Clock::Steady::time_point m_lastTick;
    tw::Scheduler m_scheduler;
    std::vector<std::unique_ptr<RoomTable>> m_tables;
    std::map<DWORD, RoomUser> m_users;
    std::atomic<int> m_nLogonsInProgress{0};
};

}  // namespace tw::server
