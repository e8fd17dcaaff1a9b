#pragma once

#include <asio.hpp>
#include <atomic>
#include <memory>

#include "server/core/RoleServer.h"
#include "server/login/LoginService.h"

namespace tw::server {

// The login role: a RoleServer whose connections get a LoginHandler, with the service that
// decides logins and registrations on the shared worker threads.
class LoginRole {
  public:
    LoginRole(const asio::ip::tcp::endpoint& endpoint, const ConnectionLimits& limits,
              const LoginSettings& settings, Database& database, asio::thread_pool& workers,
              const Clock& clock);

    void start() { m_server->start(); }
    void stop(std::chrono::milliseconds grace) { m_server->stop(grace); }
    RoleServer& server() { return *m_server; }
    std::uint16_t port() const { return m_server->port(); }
    // Requests read but not yet answered (being decided on a worker thread).
    int requestsInProgress() const { return m_inProgress.load(); }

  private:
    LoginService m_service;
    std::atomic<int> m_inProgress{0};
    std::unique_ptr<RoleServer> m_server;
};

}  // namespace tw::server
