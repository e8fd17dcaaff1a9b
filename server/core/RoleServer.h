#pragma once

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/core/Clock.h"
#include "server/core/ConnectionLimits.h"
#include "server/core/ConnectionManager.h"
#include "server/core/Listener.h"

namespace tw::server {

// One role of the server process (the login role, a room): its own io_context on its own
// thread, a listener, the manager of its connections and a once-a-second sweep for silent
// connections. No thread per connection; everything of the role runs on its thread.
class RoleServer {
  public:
    static constexpr std::chrono::milliseconds kSweepInterval{1000};

    // Binds at once (throws asio::system_error when the address cannot be used); serving
    // starts with start().
    RoleServer(std::string name, const asio::ip::tcp::endpoint& endpoint,
               const ConnectionLimits& limits, const Clock& clock, HandlerFactory factory);
    ~RoleServer();
    RoleServer(const RoleServer&) = delete;
    RoleServer& operator=(const RoleServer&) = delete;

    void start();
    // Stops accepting, lets each connection finish its queued writes for up to `grace`,
    // closes what is left and joins the thread.
    void stop(std::chrono::milliseconds grace);

    std::uint16_t port() const { return m_listener->port(); }
    const std::string& name() const { return m_name; }
    asio::io_context& context() { return m_context; }
    std::size_t connectionCount() const { return m_manager.count(); }
    // The most output any one connection has had queued; safe from any thread.
    std::size_t peakQueuedBytes() const { return m_manager.peakQueuedBytes(); }
    // Runs one sweep on the role's thread and returns when it is done (tests move a manual
    // clock and sweep at once instead of waiting for the timer).
    void sweepNow();
    // Runs `work` on the role's thread and returns what it returned, so that a test sees the
    // role's state between two of its handlers.
    template <class Work>
    auto onThread(Work work);
    // What every open connection moved so far; on the role's thread only.
    std::vector<ConnectionTraffic> traffic() const { return m_manager.traffic(); }

  private:
    void scheduleSweep();
    void waitForDrain(std::chrono::steady_clock::time_point deadline);

    std::string m_name;
    ConnectionLimits m_limits;
    const Clock& m_clock;
    asio::io_context m_context;
    ConnectionManager m_manager;
    std::unique_ptr<Listener> m_listener;
    asio::steady_timer m_sweepTimer;
    asio::steady_timer m_drainTimer;
    std::thread m_thread;
    bool m_started = false;
};

template <class Work>
auto RoleServer::onThread(Work work) {
    std::packaged_task<decltype(work())()> task(std::move(work));
    auto result = task.get_future();
    asio::post(m_context, [&task] { task(); });
    return result.get();
}

}  // namespace tw::server
