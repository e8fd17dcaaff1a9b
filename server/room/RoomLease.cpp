/*
 * Claims a room for this process by polling a lock that does not block, either a PostgreSQL
 * advisory lock or a lock on a file. acquire() opens whichever the URL calls for, then repeats
 * tryTake() until it succeeds or the time is up. The open connection or descriptor is the claim
 * itself, so it has to live as long as the lease.
 */
#include "server/room/RoomLease.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

#include "server/core/ServerLog.h"
#include "server/storage/PostgresConnection.h"

namespace tw::server {

namespace {

constexpr std::chrono::milliseconds kRetryPause{250};
// The advisory lock keys of rooms: this base plus the room id.
constexpr std::int64_t kRoomLockBase = 760200000;

bool isPostgresUrl(const std::string& url) {
    return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

// "sqlite:/data/tw.db" and room 3 give "/data/tw.db.room-3.lock"; a URL without the prefix is
// taken as the path.
std::string lockFileOf(const std::string& url, std::uint16_t roomId) {
    const std::string path = url.rfind("sqlite:", 0) == 0 ? url.substr(7) : url;
    return path + ".room-" + std::to_string(roomId) + ".lock";
}

}  // namespace

std::unique_ptr<RoomLease> RoomLease::acquire(const std::string& databaseUrl, std::uint16_t roomId,
                                              std::chrono::milliseconds wait) {
    std::unique_ptr<RoomLease> lease(new RoomLease);
    if (isPostgresUrl(databaseUrl)) {
        lease->m_connection = std::make_unique<PostgresConnection>(databaseUrl);
        // Let the database server notice a vanished machine soon and drop its lock.
        lease->m_connection->executeScript(
            "SET tcp_keepalives_idle = 10; SET tcp_keepalives_interval = 5; "
            "SET tcp_keepalives_count = 3");
    } else {
        const std::string file = lockFileOf(databaseUrl, roomId);
        // O_CLOEXEC keeps the descriptor out of programs started from this process, which would
        // otherwise hold the lock on after it ended.
        lease->m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lease->m_fd < 0) throw std::runtime_error("cannot open the room's lock file " + file);
    }
    // The steady clock keeps the wait right when the system time is changed.
    const auto giveUpAt = std::chrono::steady_clock::now() + wait;
    bool bSaid = false;
    while (!lease->tryTake(roomId)) {
        // Tested only after a failed try, so a wait of 0 still makes one attempt. The pause can
        // carry the wait up to 250 ms past its end.
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            throw std::runtime_error("room " + std::to_string(roomId) +
                                     " is run by another process");
        }
        if (!bSaid) {
            logLine(LogLevel::Warning,
                    "room %u: another process runs this room; waiting up to %.0f s for it", roomId,
                    std::chrono::duration<double>(wait).count());
            bSaid = true;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    if (bSaid) logLine(LogLevel::Info, "room %u: taken over from the other process", roomId);
    return lease;
}

bool RoomLease::tryTake(std::uint16_t roomId) {
    if (m_connection) {
        // Answers at once instead of queueing for the lock. Room 3 uses the key 760200003.
        const SqlRows rows =
            m_connection->execute("SELECT pg_try_advisory_lock($1)", {kRoomLockBase + roomId});
        return !rows.empty() && rows.front().text(0) == "t";
    }
    return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

bool RoomLease::held() {
    if (!m_connection) return true;
    try {
        m_connection->execute("SELECT 1", {});
        return true;
    } catch (const std::exception& error) {
        logLine(LogLevel::Error, "room: the connection holding the room's lock failed: %s",
                error.what());
        return false;
    }
}

RoomLease::~RoomLease() {
    // Closing the descriptor releases the lock. The file stays: deleting it could let two
    // processes lock different files under one name.
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace tw::server
