#pragma once

#include <memory>
#include <string>

#include "server/ServerProcess.h"
#include "tests/server/support/ManualClock.h"

// The server process inside the test: the login role and the registration service on
// ephemeral loopback ports, the given database and a manual clock. Restartable on the same
// database, as a real restart would be.
class TestServer {
  public:
    explicit TestServer(std::string databaseUrl, tw::server::ServerConfig config = defaults());
    ~TestServer();

    static tw::server::ServerConfig defaults();

    void start();
    void stop();
    void restart() {
        stop();
        start();
    }

    tw::server::ServerProcess& process() { return *m_process; }
    tw::server::Database& database() { return m_process->database(); }
    tw::server::RoleServer& loginRole() { return m_process->login()->server(); }
    std::uint16_t loginPort() const { return m_process->login()->port(); }
    std::uint16_t registrationPort() const { return m_process->registration()->port(); }
    bool loginBusy() const { return m_process->login()->requestsInProgress() > 0; }

    ManualClock clock;

  private:
    tw::server::ServerConfig m_config;
    std::unique_ptr<tw::server::ServerProcess> m_process;
};
