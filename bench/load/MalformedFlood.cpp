/*
 * Keeps up to m_nInFlight connections going on one event loop until m_nPackets clients have been
 * started. A client goes through launch, onConnected and onWritten, then waits in awaitClose
 * against a guard timer, unless its kind of packet expects no close. Each path ends in finish,
 * which posts the launch of a successor, so run returns once no handler is pending.
 */
#include "bench/load/MalformedFlood.h"

namespace {

// Loopback addresses the clients come from, so that their address and port pairs are not
// used up by the closed connections the server still remembers.
constexpr unsigned kSourceAddresses = 250;
constexpr auto kCloseGuard = std::chrono::seconds(10);

}  // namespace

// Held by the shared pointers its pending handlers capture, so it lives until the last of them has
// run.
struct MalformedFlood::Client {
    explicit Client(asio::io_context& context) : socket(context), guard(context) {}
    asio::ip::tcp::socket socket;
    asio::steady_timer guard;
    std::size_t kind = 0;
    std::array<std::uint8_t, 256> readBuffer{};
    bool done = false;
};

MalformedFlood::MalformedFlood(std::uint16_t port, std::uint64_t packets, unsigned inFlight)
    : m_server(asio::ip::address_v4::loopback(), port), m_nPackets(packets), m_nInFlight(inFlight) {
    for (std::size_t i = 0; i < kMalformedKinds.size(); ++i)
        m_bytes[i] = bytesOf(kMalformedKinds[i]);
}

MalformedFlood::Figures MalformedFlood::run() {
    for (unsigned i = 0; i < m_nInFlight; ++i) launch();
    m_context.run();
    return m_figures;
}

void MalformedFlood::launch() {
    if (m_nLaunched >= m_nPackets) return;
    // Counts attempts: a client that fails to connect uses up one of m_nPackets too.
    const std::uint64_t index = m_nLaunched++;
    auto client = std::make_shared<Client>(m_context);
    client->kind = index % kMalformedKinds.size();
    const asio::ip::address_v4 source(0x7F000002u +
                                      static_cast<std::uint32_t>(index % kSourceAddresses));
    asio::error_code error;
    client->socket.open(asio::ip::tcp::v4(), error);
    if (!error) client->socket.bind(asio::ip::tcp::endpoint(source, 0), error);
    if (error) {
        ++m_figures.notConnected;
        finish(client);
        return;
    }
    client->socket.async_connect(
        m_server, [this, client](const asio::error_code& e) { onConnected(client, e); });
}

void MalformedFlood::onConnected(const std::shared_ptr<Client>& client,
                                 const asio::error_code& error) {
    if (error) {
        ++m_figures.notConnected;
        finish(client);
        return;
    }
    ++m_figures.sent[client->kind];
    ++m_nSent;
    // The buffer only refers to m_bytes, which is filled in the constructor and not changed
    // afterwards, so it stays valid during the write.
    asio::async_write(
        client->socket, asio::buffer(m_bytes[client->kind]),
        [this, client](const asio::error_code& e, std::size_t) { onWritten(client, e); });
}

// A write the server cut off by closing is the answer expected too.
void MalformedFlood::onWritten(const std::shared_ptr<Client>& client,
                               const asio::error_code& error) {
    const bool bServerCloses = serverCloses(kMalformedKinds[client->kind]);
    if (!bServerCloses) {
        finish(client);
        return;
    }
    if (error) {
        ++m_figures.closedByServer;
        finish(client);
        return;
    }
    client->guard.expires_after(kCloseGuard);
    client->guard.async_wait([this, client](const asio::error_code& e) {
        // finish cancels the timer, but a handler already queued still arrives without an error;
        // done stops it from counting the client twice.
        if (e || client->done) return;
        ++m_figures.leftOpen;
        finish(client);
    });
    awaitClose(client);
}

void MalformedFlood::awaitClose(const std::shared_ptr<Client>& client) {
    client->socket.async_read_some(asio::buffer(client->readBuffer),
                                   [this, client](const asio::error_code& e, std::size_t) {
                                       // Closing the socket in finish also ends a pending read
                                       // with an error, which must not count as a close by the
                                       // server.
                                       if (client->done) return;
                                       if (!e) {
                                           // Data from the server is dropped; only an error, end
                                           // of stream included, ends the wait.
                                           awaitClose(client);
                                           return;
                                       }
                                       ++m_figures.closedByServer;
                                       finish(client);
                                   });
}

// Goes away without a lingering close (a reset), as a client that just vanishes, and lets the
// next client start.
void MalformedFlood::finish(const std::shared_ptr<Client>& client) {
    if (client->done) return;
    client->done = true;
    client->guard.cancel();
    asio::error_code ignored;
    client->socket.set_option(asio::socket_base::linger(true, 0), ignored);
    client->socket.close(ignored);
    // Posted, not called: launch itself calls finish when open or bind fails, so direct calls
    // would nest deeper with each failure in a row.
    asio::post(m_context, [this] { launch(); });
}
