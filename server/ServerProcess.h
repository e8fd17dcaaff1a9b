#pragma once

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "server/config/ServerConfig.h"
#include "server/core/Clock.h"
#include "server/login/LoginRole.h"
#include "server/registration/RegistrationServer.h"
#include "server/room/RoomLease.h"
#include "server/room/RoomRole.h"
#include "server/storage/Database.h"

namespace tw::server {

// The whole server process: the database, the worker threads, the login role, the device
// registration service and the rooms (each on its own port and thread), set up from one
// ServerConfig. start() opens and binds
// everything before serving anything, so a bad setting fails at once; stop() stops
// accepting, lets queued writes finish and closes the database, within the grace time.
class ServerProcess {
  public:
    static constexpr std::chrono::milliseconds kStopGrace{1500};

    explicit ServerProcess(ServerConfig config, const Clock& clock = Clock::system());
    ~ServerProcess();

    // Throws StorageError, asio::system_error or std::runtime_error with the reason.
    void start();
    void stop();

    const ServerConfig& config() const { return m_config; }
    Database& database() { return *m_database; }
    // None when the role is turned off.
    LoginRole* login() { return m_login.get(); }
    RegistrationServer* registration() { return m_registration.get(); }
    // The rooms in the order of the config; none past the last.
    RoomRole* room(std::size_t index = 0) {
        return index < m_rooms.size() ? m_rooms[index].get() : nullptr;
    }
    std::size_t roomCount() const { return m_rooms.size(); }
    // False once a room's claim on its database is lost (another process may take the room
    // now); true when the process runs no room.
    bool holdsRoom() const;

  private:
    ServerConfig m_config;
    const Clock& m_clock;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<asio::thread_pool> m_workers;
    std::unique_ptr<LoginRole> m_login;
    std::unique_ptr<RegistrationServer> m_registration;
    std::vector<std::unique_ptr<RoomLease>> m_roomLeases;
    std::vector<std::unique_ptr<RoomRole>> m_rooms;
};

}  // namespace tw::server
