/*
 * Keeps the users and tables of one room and drives them from a single scheduler, which moves only
 * when tick() feeds it the time elapsed on the room's clock. Password checks, registry writes and
 * operator message reads run on the worker pool; results that touch users are posted back to the
 * room's context. A logon passes from logon() through a worker to admit(), which binds the
 * connection, restores a held seat and sends the logon sequence. Later announcements go through
 * send(), which drops what is meant for a user without a connection, so held seats need no special
 * case.
 */
#include "server/room/RoomService.h"

#include "Classes/platform/PlatformCommands.h"
#include "server/config/HostPort.h"
#include "server/core/ServerLog.h"
#include "server/room/RoomPackets.h"

namespace tw::server {

namespace {

// In seconds of scheduler time, so the heartbeat falls due on the first tick at or after that
// point.
constexpr float kHeartbeatInterval = 5.0f;

}  // namespace

RoomService::RoomService(const RoomSettings& settings, Database& database,
                         asio::io_context& context, asio::thread_pool& workers, const Clock& clock)
    : m_settings(settings),
      m_database(database),
      m_store(database),
      m_journal(database),
      m_registry(database),
      m_operatorMessages(database),
      m_hasher(settings.hashCost),
      m_context(context),
      m_workers(workers),
      m_clock(clock),
      m_lastTick(clock.now()) {
    // The starting mark for the polls: if the highest stored id is 41, the first message shown is
    // 42.
    m_lastOperatorMessage = m_operatorMessages.lastId();
    // A table's index in m_tables is its wTableID, and lookups by a user's wTableID depend on
    // that. The service is passed twice because it is both the tables' listener and their journal.
    for (unsigned i = 0; i < settings.tableCount; ++i) {
        m_tables.push_back(std::make_unique<RoomTable>(static_cast<WORD>(i), settings.table,
                                                       m_scheduler, *this, this));
    }
    m_scheduler.schedule(this, "heartbeat", kHeartbeatInterval, [this](float) { heartbeat(); });
}

// Members are destroyed in reverse order of declaration, which would take m_users away before
// m_tables. Clearing the tables here lets them go while the users and the scheduler still exist,
// and the scheduler entries of the service and its users are gone before that.
RoomService::~RoomService() {
    m_scheduler.unscheduleAllForTarget(this);
    for (auto& entry : m_users) m_scheduler.unscheduleAllForTarget(&entry.second);
    m_tables.clear();
}

void RoomService::tick() {
    const auto now = m_clock.now();
    // Measured from the previous tick, or from construction for the first one, so a late tick
    // loses no time: a 20 ms timer that fires after 50 ms passes on 0.05 s. A clock that has not
    // moved runs nothing.
    const float fElapsed = std::chrono::duration<float>(now - m_lastTick).count();
    m_lastTick = now;
    if (fElapsed > 0) m_scheduler.update(fElapsed);
}

double RoomService::now() const { return m_scheduler.time(); }

RoomEntry RoomService::registryEntry() const {
    RoomEntry entry;
    entry.id = m_settings.id;
    entry.name = m_settings.name;
    const auto address = HostPort::parse(m_settings.listen);
    // A configured public address wins over the listening host, but the port always comes from the
    // listen setting. If that setting does not parse, the port is 0, and the address is empty
    // unless a public one is set.
    entry.address = !m_settings.publicAddress.empty() ? m_settings.publicAddress
                    : address                         ? address->host
                                                      : std::string();
    entry.port = address ? address->port : 0;
    entry.kind = m_settings.kind;
    entry.onlineCount = static_cast<std::uint32_t>(onlineCount());
    entry.lastHeartbeatAt = m_clock.wallMillis();
    return entry;
}

void RoomService::heartbeat() {
    // Built before the post because counting the users reads m_users; the worker gets its own
    // copy. A failed write is only logged, and the next heartbeat writes a fresh entry.
    const RoomEntry entry = registryEntry();
    asio::post(m_workers, [this, entry] {
        try {
            m_registry.heartbeat(entry);
        } catch (const std::exception& error) {
            logLine(LogLevel::Warning, "room %u: heartbeat failed: %s", entry.id, error.what());
        }
    });
    broadcast(MDM_GR_SERVER_INFO, SUB_GR_ONLINE_COUNT,
              RoomPackets::onlineCount(m_settings.kind, entry.onlineCount));
    pollOperatorMessages();
}

void RoomService::pollOperatorMessages() {
    // The last id is captured by value, since the room may move the member on while the worker
    // reads the store. Sending walks the users, so the messages go back to the room's context for
    // it.
    asio::post(m_workers, [this, afterId = m_lastOperatorMessage] {
        try {
            auto messages = m_operatorMessages.after(m_settings.id, afterId);
            if (messages.empty()) return;
            asio::post(m_context,
                       [this, messages = std::move(messages)] { sendOperatorMessages(messages); });
        } catch (const std::exception& error) {
            logLine(LogLevel::Warning, "room %u: operator messages not read: %s", m_settings.id,
                    error.what());
        }
    });
}

// Polls may overlap on a slow store; each message goes out once.
void RoomService::sendOperatorMessages(const std::vector<OperatorMessage>& messages) {
    for (const OperatorMessage& message : messages) {
        // If two polls both asked for what follows 7 and both bring 8 and 9, the first sends them
        // and sets the mark to 9, and the second skips both. This counts on ascending ids within a
        // batch: an 8 after a 9 would be skipped too.
        if (message.id <= m_lastOperatorMessage) continue;
        m_lastOperatorMessage = message.id;
        systemMessage(message.type, message.text);
        logLine(LogLevel::Info, "room %u: operator message %lld sent to %zu users", m_settings.id,
                static_cast<long long>(message.id), onlineCount());
    }
}

// Users whose seat is held after a drop stay in m_users but are not counted.
std::size_t RoomService::onlineCount() const {
    std::size_t nOnline = 0;
    for (const auto& [id, user] : m_users) {
        if (!user.connection.expired()) ++nOnline;
    }
    return nOnline;
}

// The pointer leads into the map's node, so it stays good while other users come and go, but not
// past the removal of this one.
const RoomUser* RoomService::user(DWORD dwUserID) const {
    const auto found = m_users.find(dwUserID);
    return found == m_users.end() ? nullptr : &found->second;
}

// The digest is checked against the stored hash on a worker; the answer comes back here.
void RoomService::logon(const std::shared_ptr<Connection>& connection, DWORD dwUserID,
                        std::string digest, std::function<void(DWORD)> onAdmitted) {
    // Weak, so a check waiting in the worker queue does not keep a connection alive that has gone
    // meanwhile.
    std::weak_ptr<Connection> weak = connection;
    ++m_nLogonsInProgress;
    asio::post(m_workers, [this, dwUserID, digest = std::move(digest), weak,
                           onAdmitted = std::move(onAdmitted)] {
        // Left empty for an unknown user, a wrong digest or a store failure; bFailed sets the last
        // one apart, so that the client is told to try later instead of that its credentials are
        // wrong.
        std::optional<Account> account;
        bool bFailed = false;
        try {
            account = m_store.account(dwUserID);
            if (account && !m_hasher.verify(account->passwordHash, digest)) account.reset();
            if (!account) m_hasher.verifyNothing(digest);
        } catch (const std::exception& error) {
            logLine(LogLevel::Warning, "room %u: logon check failed: %s", m_settings.id,
                    error.what());
            bFailed = true;
        }
        asio::post(m_context, [this, weak, account, bFailed, onAdmitted] {
            // Counted down before the early returns, so a refused or vanished connection does not
            // leave the count raised.
            --m_nLogonsInProgress;
            const auto alive = weak.lock();
            if (!alive || !alive->isOpen()) return;
            if (!account) {
                const auto refusal =
                    RoomPackets::logonError(bFailed ? kUnavailable : kWrongCredentials);
                alive->send(MDM_GR_LOGON, SUB_GR_LOGON_ERROR, refusal.data(),
                            static_cast<std::uint16_t>(refusal.size()));
                logLine(LogLevel::Info, "room %u: refused a logon from %s", m_settings.id,
                        alive->address().c_str());
                return;
            }
            admit(alive, *account);
            // Called after admit(), so the user is already in m_users and its logon sequence has
            // been sent.
            onAdmitted(account->userId);
        });
    });
}

// A new user, a user whose held seat waits for it, or a second logon that takes the place of
// the first connection.
void RoomService::admit(const std::shared_ptr<Connection>& connection, const Account& account) {
    const auto found = m_users.find(account.userId);
    // Must be settled before the next line, where operator[] creates a missing entry.
    const bool bKnown = found != m_users.end();
    RoomUser& user = m_users[account.userId];
    const auto previous = user.connection.lock();
    // The user is bound to the new connection first, so the old one's closing is no drop.
    user.connection = connection;
    // Cancels the pending end of a held seat, which would otherwise still fall due although its
    // user is back.
    if (bKnown) m_scheduler.unscheduleAllForTarget(&user);
    if (previous && previous != connection) previous->close("replaced by a new logon");
    user.dwUserID = account.userId;
    user.dwGameNumber = account.gameNumber;
    user.name = account.name;
    user.wFaceID = static_cast<WORD>(account.face);
    user.cbGender = static_cast<BYTE>(account.gender);
    applyAccount(account);
    if (user.wTableID != INVALID_TABLE) {
        m_tables[user.wTableID]->setConnected(user.wChairID, true);
    }
    // Set directly, not through announceStatus(), so the user first hears of itself within the
    // logon sequence. The others at its table are told after that, for instance that US_OFFLINE
    // has become US_PLAYING.
    user.cbStatus = statusOf(user);
    logLine(LogLevel::Info, "room %u: user %u logged on from %s", m_settings.id, user.dwUserID,
            connection->address().c_str());
    sendLogonSequence(user);
    if (bKnown && user.wTableID != INVALID_TABLE) {
        tellTable(user.wTableID, MDM_GR_USER, SUB_GR_USER_STATUS, RoomPackets::userStatus(user),
                  user.dwUserID);
    }
}

// What the room client and the room-entry screen wait for, in their order: success, the
// configuration and its end, the own user and those at its table (after a drop), the tables,
// the end of the logon.
void RoomService::sendLogonSequence(const RoomUser& user) {
    send(user, MDM_GR_LOGON, SUB_GR_LOGON_SUCCESS, {});
    send(user, MDM_GR_INFO, SUB_GR_SERVER_INFO,
         RoomPackets::serverInfo(static_cast<WORD>(m_tables.size())));
    send(user, MDM_GR_INFO, SUB_GR_CONFIG_FINISH, {});
    send(user, MDM_GR_USER, SUB_GR_USER_COME, RoomPackets::userCome(user));
    for (WORD wChairID = 0; user.wTableID != INVALID_TABLE && wChairID < GAME_PLAYER; ++wChairID) {
        const RoomUser* other = userAt(user.wTableID, wChairID);
        if (other && other->dwUserID != user.dwUserID)
            send(user, MDM_GR_USER, SUB_GR_USER_COME, RoomPackets::userCome(*other));
    }
    std::vector<bool> playing;
    // An entry's position is the table's id, so the order of m_tables must be kept.
    for (const auto& pTable : m_tables) playing.push_back(pTable->isPlaying());
    send(user, MDM_GR_STATUS, SUB_GR_TABLE_INFO, RoomPackets::tableInfo(playing));
    send(user, MDM_GR_LOGON, SUB_GR_LOGON_FINISH, {});
    send(user, MDM_GR_SERVER_INFO, SUB_GR_ONLINE_COUNT,
         RoomPackets::onlineCount(m_settings.kind, static_cast<DWORD>(onlineCount())));
    if (!m_settings.welcome.empty()) {
        send(user, MDM_GR_SYSTEM, SUB_GR_MESSAGE,
             RoomPackets::message(SMT_INFO, m_settings.welcome));
    }
}

// The entry must already be in m_users, as it is looked up by the account's id; for an absent user
// nothing happens.
void RoomService::applyAccount(const Account& account) {
    const auto found = m_users.find(account.userId);
    if (found == m_users.end()) return;
    tagUserScore& score = found->second.score;
    score.lGold = static_cast<LONG>(account.gold);
    score.lWinCount = static_cast<LONG>(account.wins);
    score.lLostCount = static_cast<LONG>(account.losses);
    score.lDrawCount = static_cast<LONG>(account.draws);
    score.lFleeCount = static_cast<LONG>(account.flees);
    score.lExperience = static_cast<LONG>(account.experience);
}

// The size is cast to 16 bits, so a payload must not exceed 65535 bytes.
void RoomService::send(const RoomUser& user, WORD wMainCmdID, WORD wSubCmdID,
                       const std::vector<std::uint8_t>& payload) {
    const auto connection = user.connection.lock();
    if (!connection) return;
    connection->send(wMainCmdID, wSubCmdID, payload.data(),
                     static_cast<std::uint16_t>(payload.size()));
}

void RoomService::broadcast(WORD wMainCmdID, WORD wSubCmdID,
                            const std::vector<std::uint8_t>& payload, DWORD dwExceptUserID) {
    for (const auto& [id, user] : m_users) {
        if (id != dwExceptUserID) send(user, wMainCmdID, wSubCmdID, payload);
    }
}

void RoomService::systemMessage(WORD wMessageType, const std::string& utf8Text) {
    broadcast(MDM_GR_SYSTEM, SUB_GR_MESSAGE, RoomPackets::message(wMessageType, utf8Text));
}

// The order of the checks decides: a player who drops during a running hand is US_OFFLINE, not
// US_PLAYING, and a user without a seat is US_FREE whatever its connection.
BYTE RoomService::statusOf(const RoomUser& user) const {
    if (user.wTableID == INVALID_TABLE) return US_FREE;
    if (user.connection.expired()) return US_OFFLINE;
    const RoomTable& table = *m_tables[user.wTableID];
    if (table.isPlaying()) return US_PLAYING;
    return table.isReady(user.wChairID) ? US_READY : US_SIT;
}

void RoomService::announceStatus(RoomUser& user, WORD wFormerTableID) {
    const BYTE cbStatus = statusOf(user);
    // cbStatus holds the status last recorded, so calling this again without a change sends
    // nothing.
    if (cbStatus == user.cbStatus) return;
    user.cbStatus = cbStatus;
    tellAround(user, MDM_GR_USER, SUB_GR_USER_STATUS, RoomPackets::userStatus(user),
               wFormerTableID);
}

void RoomService::tellTable(WORD wTableID, WORD wMainCmdID, WORD wSubCmdID,
                            const std::vector<std::uint8_t>& payload, DWORD dwExceptUserID) {
    // The bound on wTableID sits in the loop condition, so an id outside the room's tables sends
    // nothing.
    for (WORD wChairID = 0; wTableID < m_tables.size() && wChairID < GAME_PLAYER; ++wChairID) {
        const RoomUser* other = userAt(wTableID, wChairID);
        if (other && other->dwUserID != dwExceptUserID)
            send(*other, wMainCmdID, wSubCmdID, payload);
    }
}

void RoomService::tellAround(const RoomUser& about, WORD wMainCmdID, WORD wSubCmdID,
                             const std::vector<std::uint8_t>& payload, WORD wFormerTableID) {
    send(about, wMainCmdID, wSubCmdID, payload);
    if (about.wTableID != INVALID_TABLE) {
        tellTable(about.wTableID, wMainCmdID, wSubCmdID, payload, about.dwUserID);
    }
    // A user moving from table 3 to 5 is reported at both; with 3 as both former and present
    // table, the users there hear it once.
    if (wFormerTableID != INVALID_TABLE && wFormerTableID != about.wTableID) {
        tellTable(wFormerTableID, wMainCmdID, wSubCmdID, payload, about.dwUserID);
    }
}

// The newcomer's record goes out as it was before the seat (free, no table), so the others
// then see it sit down as its status arrives.
void RoomService::introduceAtTable(const RoomUser& user) {
    // Only the copy loses its seat; the real user stays seated, and its table id still drives the
    // loop below.
    RoomUser before = user;
    before.wTableID = INVALID_TABLE;
    before.wChairID = INVALID_CHAIR;
    before.cbStatus = US_FREE;
    before.connection.reset();
    const auto newcomer = RoomPackets::userCome(before);
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        const RoomUser* other = userAt(user.wTableID, wChairID);
        if (!other || other->dwUserID == user.dwUserID) continue;
        send(user, MDM_GR_USER, SUB_GR_USER_COME, RoomPackets::userCome(*other));
        send(*other, MDM_GR_USER, SUB_GR_USER_COME, newcomer);
    }
}

void RoomService::removeUser(DWORD dwUserID) {
    const auto found = m_users.find(dwUserID);
    if (found == m_users.end()) return;
    RoomUser& user = found->second;
    m_scheduler.unscheduleAllForTarget(&user);
    const WORD wFormerTableID = user.wTableID;
    user.cbStatus = US_NULL;
    user.wTableID = INVALID_TABLE;
    user.wChairID = INVALID_CHAIR;
    // Built after the fields are reset, so it reports US_NULL and no seat, and before the erase,
    // which ends the life of `user`. The former table's id is saved above for the same reason. The
    // timers go first, as they are keyed by the entry's address.
    const auto payload = RoomPackets::userStatus(user);
    m_users.erase(found);
    if (wFormerTableID != INVALID_TABLE) {
        tellTable(wFormerTableID, MDM_GR_USER, SUB_GR_USER_STATUS, payload, dwUserID);
    }
}

}  // namespace tw::server
