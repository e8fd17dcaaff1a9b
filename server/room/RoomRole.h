#pragma once

#include <asio.hpp>
#include <chrono>
#include <memory>

#include "server/core/RoleServer.h"
#include "server/room/RoomService.h"
#include "server/room/RoomSettings.h"

namespace tw::server {

// One room of the server process: a RoleServer whose connections get a RoomHandler, the
// room's service on the role's thread, and the timer that moves the room's clock on. The
// room is in the registry from start() until stop().
class RoomRole {
  public:
    static constexpr std::chrono::milliseconds kTickInterval{20};

    RoomRole(const RoomSettings& settings, const asio::ip::tcp::endpoint& endpoint,
             const ConnectionLimits& limits, Database& database, asio::thread_pool& workers,
             const Clock& clock);
    ~RoomRole();

    void start();
    void stop(std::chrono::milliseconds grace);
    std::uint16_t port() const { return m_server->port(); }
    RoleServer& server() { return *m_server; }
    int logonsInProgress() const { return m_service->logonsInProgress(); }
    // Runs `work(service)` on the room's thread and waits for it (tests, operator actions).
    template <class Work>
    void withService(Work&& work);

  private:
    void scheduleTick();

    RoomSettings m_settings;
    Database& m_database;
    std::unique_ptr<RoleServer> m_server;
    std::unique_ptr<RoomService> m_service;
    std::unique_ptr<asio::steady_timer> m_tickTimer;
};

template <class Work>
void RoomRole::withService(Work&& work) {
    m_server->onThread([&] { work(*m_service); });
}

}  // namespace tw::server
