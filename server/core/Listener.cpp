/*
 * Opens the listening socket in the constructor and then accepts in a chain: each finished accept
 * deals with its client and starts the next, so one is pending at a time. After an error the retry
 * timer carries the chain on instead. The callbacks hold a plain `this`, so the listener has to
 * outlive the handlers that may still run.
 */
#include "server/core/Listener.h"

#include "server/core/Connection.h"
#include "server/core/ServerLog.h"

namespace tw::server {

namespace {
constexpr std::chrono::milliseconds kAcceptRetry{100};
}

Listener::Listener(asio::io_context& context, const asio::ip::tcp::endpoint& endpoint,
                   ConnectionManager& manager, const ConnectionLimits& limits, const Clock& clock,
                   HandlerFactory factory, const char* role)
    : m_acceptor(context),
      m_retryTimer(context),
      m_manager(manager),
      m_limits(limits),
      m_clock(clock),
      m_factory(std::move(factory)),
      m_role(role) {
    m_acceptor.open(endpoint.protocol());
    // Takes effect only when set before bind(); it lets a restarted server have its port back
    // while old connections linger in TIME_WAIT.
    m_acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    m_acceptor.bind(endpoint);
    m_acceptor.listen(asio::socket_base::max_listen_connections);
    // Read back from the socket, because port 0 in the endpoint lets the system choose one.
    m_port = m_acceptor.local_endpoint().port();
}

void Listener::close() {
    asio::error_code ignored;
    m_acceptor.close(ignored);
    m_retryTimer.cancel();
}

void Listener::acceptNext() {
    m_acceptor.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
        onAccept(error, std::move(socket));
    });
}

void Listener::onAccept(const asio::error_code& error, asio::ip::tcp::socket socket) {
    // close() makes the pending accept finish with an error, which would otherwise be logged and
    // retried.
    if (!m_acceptor.is_open()) return;
    if (error) {
        logLine(LogLevel::Error, "%s: accept failed: %s", m_role, error.message().c_str());
        m_retryTimer.expires_after(kAcceptRetry);
        m_retryTimer.async_wait([this](const asio::error_code& waited) {
            if (!waited) acceptNext();
        });
        return;
    }
    // A client that has already gone has no remote address; the limits are then checked under
    // "unknown".
    asio::error_code endpointError;
    const auto remote = socket.remote_endpoint(endpointError);
    const std::string address = endpointError ? "unknown" : remote.address().to_string();
    if (const char* why = m_manager.refusal(address)) {
        logLine(LogLevel::Warning, "%s: refused a connection from %s: %s", m_role, address.c_str(),
                why);
        asio::error_code ignored;
        socket.close(ignored);
    } else {
        auto connection = std::make_shared<Connection>(std::move(socket), m_manager, m_limits,
                                                       m_clock, m_nextId++, m_role);
        // Added before it starts, so that a close during start() would find it in the manager.
        m_manager.add(connection);
        connection->start(m_factory);
    }
    acceptNext();
}

}  // namespace tw::server
