#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace tw::server {

class SqlConnection;

// The claim of one process on one room, so that exactly one process runs a room's tables
// and journal at a time. On PostgreSQL it is a session advisory lock held on a connection of
// its own (the database server drops it when the process or its machine goes away; keepalives
// on that connection find a dead machine within about half a minute); on SQLite, whose file
// lives on one machine, an exclusive lock on the file DATABASE.room-ID.lock, which the system
// drops when the process ends, however it ends. Released when the lease goes.
class RoomLease {
  public:
    // Takes the room, waiting up to `wait` for another process to give it up (and saying so
    // in the log). Throws std::runtime_error when the room stays taken, or the lock cannot
    // be had at all.
    static std::unique_ptr<RoomLease> acquire(const std::string& databaseUrl, std::uint16_t roomId,
                                              std::chrono::milliseconds wait);
    ~RoomLease();
    // False once the claim is gone: on PostgreSQL when the lock's connection answers no more
    // (its session, and with it the lock, ended). A lock file is held until the process ends.
    bool held();
    RoomLease(const RoomLease&) = delete;
    RoomLease& operator=(const RoomLease&) = delete;

  private:
    RoomLease() = default;
    bool tryTake(std::uint16_t roomId);

    int m_fd = -1;
    std::unique_ptr<SqlConnection> m_connection;
};

}  // namespace tw::server
