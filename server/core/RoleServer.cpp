/*
 * Runs a role's io_context on one thread and steers it from outside by posting work to it. start()
 * queues the first accept and sweep before the thread exists, since run() would return at once
 * without work. stop() posts the shutdown, which then polls on the role's thread until the
 * connections are gone or the deadline has passed, and joins.
 */
#include "server/core/RoleServer.h"

#include <future>

#include "server/core/ServerLog.h"

namespace tw::server {

namespace {
constexpr std::chrono::milliseconds kDrainPoll{10};
}

RoleServer::RoleServer(std::string name, const asio::ip::tcp::endpoint& endpoint,
                       const ConnectionLimits& limits, const Clock& clock, HandlerFactory factory)
    : m_name(std::move(name)),
      m_limits(limits),
      m_clock(clock),
      m_manager(m_limits),
      m_sweepTimer(m_context),
      m_drainTimer(m_context) {
    // The manager, listener and connections refer to the limits and name held here, so these
    // members must outlive them.
    m_listener = std::make_unique<Listener>(m_context, endpoint, m_manager, m_limits, m_clock,
                                            std::move(factory), m_name.c_str());
}

// Destroying a std::thread that is still joinable would terminate the process.
RoleServer::~RoleServer() { stop(std::chrono::milliseconds(0)); }

void RoleServer::start() {
    if (m_started) return;
    m_started = true;
    m_listener->start();
    scheduleSweep();
    m_thread = std::thread([this] { m_context.run(); });
    logLine(LogLevel::Info, "%s: listening on port %u", m_name.c_str(), port());
}

void RoleServer::scheduleSweep() {
    m_sweepTimer.expires_after(kSweepInterval);
    m_sweepTimer.async_wait([this](const asio::error_code& error) {
        if (error) return;
        m_manager.sweep(m_clock.now());
        scheduleSweep();
    });
}

void RoleServer::sweepNow() {
    onThread([this] { m_manager.sweep(m_clock.now()); });
}

void RoleServer::stop(std::chrono::milliseconds grace) {
    if (!m_started) return;
    m_started = false;
    // Measured on the machine's clock, not m_clock, so a scaled or manual clock does not alter the
    // grace.
    const auto deadline = std::chrono::steady_clock::now() + grace;
    asio::post(m_context, [this, deadline] {
        m_listener->close();
        m_sweepTimer.cancel();
        m_manager.closeAllAfterWrites();
        waitForDrain(deadline);
    });
    m_thread.join();
    // Read after the join, as the handling times have no lock.
    logLine(LogLevel::Info, "%s: packet handling: %s", m_name.c_str(),
            m_manager.handlingTimes().summary().c_str());
    logLine(LogLevel::Info, "%s: stopped", m_name.c_str());
}

void RoleServer::waitForDrain(std::chrono::steady_clock::time_point deadline) {
    // With a grace of 0 the first check already succeeds, and whatever is still open is closed
    // without waiting.
    if (m_manager.empty() || std::chrono::steady_clock::now() >= deadline) {
        m_manager.closeAll("the server is stopping");
        m_context.stop();
        return;
    }
    m_drainTimer.expires_after(kDrainPoll);
    m_drainTimer.async_wait([this, deadline](const asio::error_code&) { waitForDrain(deadline); });
}

}  // namespace tw::server
