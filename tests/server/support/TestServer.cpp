/*
 * Runs the server process within the test. Each start builds a new ServerProcess from the same
 * stored configuration and clock, so state carries over a restart through the database.
 */
#include "tests/server/support/TestServer.h"

TestServer::TestServer(std::string databaseUrl, tw::server::ServerConfig config)
    : m_config(std::move(config)) {
    m_config.database = std::move(databaseUrl);
    start();
}

TestServer::~TestServer() { stop(); }

tw::server::ServerConfig TestServer::defaults() {
    tw::server::ServerConfig config;
    // Port 0 lets the system choose a free port; loginPort() and registrationPort() tell which.
    config.loginListen = "127.0.0.1:0";
    config.registrationListen = "127.0.0.1:0";
    config.room.listen.clear();
    config.logLevel = "warning";
    return config;
}

void TestServer::start() {
    m_process = std::make_unique<tw::server::ServerProcess>(m_config, clock);
    m_process->start();
}

// Does nothing when already stopped, so the destructor may follow an explicit stop.
void TestServer::stop() {
    if (m_process) m_process->stop();
    m_process.reset();
}
