#pragma once

#include <asio.hpp>
#include <cstdint>

#include "server/core/Clock.h"
#include "server/core/ConnectionLimits.h"
#include "server/core/ConnectionManager.h"
#include "server/core/PacketHandler.h"

namespace tw::server {

// A role's listening socket: it accepts clients one after another, turns each into a
// Connection with the role's handler, and closes at once those the manager refuses (over
// the limits), logging why. A failed accept (out of descriptors, say) is retried shortly
// instead of spinning.
class Listener {
  public:
    // Binds and listens at once; throws asio::system_error when the address is taken.
    Listener(asio::io_context& context, const asio::ip::tcp::endpoint& endpoint,
             ConnectionManager& manager, const ConnectionLimits& limits, const Clock& clock,
             HandlerFactory factory, const char* role);

    void start() { acceptNext(); }
    void close();
    std::uint16_t port() const { return m_port; }

  private:
    void acceptNext();
    void onAccept(const asio::error_code& error, asio::ip::tcp::socket socket);

    asio::ip::tcp::acceptor m_acceptor;
    asio::steady_timer m_retryTimer;
    ConnectionManager& m_manager;
    const ConnectionLimits& m_limits;
    const Clock& m_clock;
    HandlerFactory m_factory;
    const char* m_role;
    std::uint16_t m_port = 0;
    std::uint64_t m_nextId = 1;
};

}  // namespace tw::server
