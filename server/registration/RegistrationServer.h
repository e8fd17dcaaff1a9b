#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "server/core/Clock.h"
#include "server/storage/DeviceRegistry.h"

namespace httplib {
class Server;
}

namespace tw::server {

// The device registration service: plain HTTP on a port of its own, one path,
// GET "/phonereg.aspx" with the device facts in the query. A valid request is stored (once
// per install identifier, refreshed on repeats) and answered "0", which the game takes as
// registered; a bad query gets 400 and "1", a database failure 503 and "1", so the game
// asks again at its next start. Runs on its own small thread pool.
class RegistrationServer {
  public:
    static constexpr const char* kPath = "/phonereg.aspx";

    RegistrationServer(Database& database, const Clock& clock);
    ~RegistrationServer();

    // Binds host:port (port 0: any free one) and serves on a thread of its own; throws
    // std::runtime_error when the address cannot be used.
    void start(const std::string& host, std::uint16_t port);
    void stop();
    std::uint16_t port() const { return m_port; }

  private:
    void setUpRoutes();

    DeviceRegistry m_devices;
    const Clock& m_clock;
    std::unique_ptr<httplib::Server> m_http;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded{false};
    std::uint16_t m_port = 0;
};

}  // namespace tw::server
