/*
 * Runs one client's TCP connection: a loop of asynchronous reads feeds the bytes to the packet
 * stream and passes whole packets to the handler, while send encodes packets into a queue that one
 * write at a time drains. Two flags steer the end: m_closing stops reading and queuing, and
 * m_closed marks that finish has run. All ways of closing lead to finish, which tells the handler
 * and the manager once. Pending operations hold a shared pointer to the connection, so it outlives
 * them.
 */
#include "server/core/Connection.h"

#include "server/core/ConnectionManager.h"
#include "server/core/ServerLog.h"

namespace tw::server {

namespace {

constexpr std::uint16_t kLinkMainCmd = MDM_KEEPALIVE;
constexpr std::uint16_t kLinkSubCmd = SUB_KEEPALIVE;

// The error_code overload is used because the peer may already be gone, and the other overload
// would throw.
std::string addressOf(const asio::ip::tcp::socket& socket) {
    asio::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    return error ? std::string("unknown") : endpoint.address().to_string();
}

std::uint16_t portOf(const asio::ip::tcp::socket& socket) {
    asio::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    return error ? 0 : endpoint.port();
}

}  // namespace

Connection::Connection(asio::ip::tcp::socket socket, ConnectionManager& manager,
                       const ConnectionLimits& limits, const Clock& clock, std::uint64_t id,
                       const char* role)
    : m_socket(std::move(socket)),
      m_manager(manager),
      m_limits(limits),
      m_clock(clock),
      m_id(id),
      m_role(role),
      m_address(addressOf(m_socket)),
      m_peerPort(portOf(m_socket)) {
    // Silence is counted from the opening, so a client that never sends anything is closed too.
    m_lastReceived = m_lastSent = m_rateStamp = m_clock.now();
    m_rateTokens = m_limits.maxPacketsPerSecond;
}

void Connection::start(const HandlerFactory& factory) {
    asio::error_code ignored;
    m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    // shared_from_this needs an owning shared_ptr, so the handler is made here and not in the
    // constructor.
    m_handler = factory(shared_from_this());
    logLine(LogLevel::Info, "%s: connection %llu from %s opened", m_role,
            static_cast<unsigned long long>(m_id), m_address.c_str());
    readNext();
}

void Connection::readNext() {
    if (m_closing) return;
    m_socket.async_read_some(
        asio::buffer(m_readBuffer),
        [self = shared_from_this()](const asio::error_code& error, std::size_t length) {
            self->onRead(error, length);
        });
}

void Connection::onRead(const asio::error_code& error, std::size_t length) {
    // A read that was already under way can still complete after a close; its bytes are dropped.
    if (m_closed || m_closing) return;
    if (error) {
        close(error == asio::error::eof ? "closed by the client" : "read failed");
        return;
    }
    m_lastReceived = m_clock.now();
    m_bytesHandled += length;
    if (!takePackets(length)) return;
    readNext();
}

bool Connection::takePackets(std::size_t length) {
    m_packets.clear();
    const bool intact = m_stream.feed(m_readBuffer.data(), length, m_packets);
    // Packets decoded before the stream broke are still handled; the broken format is acted on
    // after the loop.
    for (const Packet& packet : m_packets) {
        if (!withinPacketRate()) {
            close("more packets a second than allowed");
            return false;
        }
        // Keep-alive packets stop here, but they have used up a token of the packet rate and, like
        // all bytes, count as a sign of life.
        if (packet.Command.wMainCmdID == kLinkMainCmd) continue;
        // Real time is measured here and not m_clock, which may run at another speed.
        const auto started = std::chrono::steady_clock::now();
        if (!m_handler->onPacket(packet)) {
            logLine(LogLevel::Warning, "%s: connection %llu from %s refused command %u/%u", m_role,
                    static_cast<unsigned long long>(m_id), m_address.c_str(),
                    packet.Command.wMainCmdID, packet.Command.wSubCmdID);
            close("the client broke the protocol");
            return false;
        }
        m_manager.handlingTimes().record(std::chrono::steady_clock::now() - started);
        // The handler may have closed the connection while handling the packet; the rest of the
        // batch is then dropped.
        if (m_closed || m_closing) return false;
    }
    if (!intact) {
        close("the client's bytes break the packet format");
        return false;
    }
    return true;
}

// A token bucket: each packet costs one token, and the bucket refills at the limit per second up
// to one second's worth. With a limit of 50, a full bucket allows a burst of 50, and 0.1 seconds
// later 5 more packets may pass.
bool Connection::withinPacketRate() {
    const auto now = m_clock.now();
    const double elapsed = std::chrono::duration<double>(now - m_rateStamp).count();
    m_rateStamp = now;
    const double limit = m_limits.maxPacketsPerSecond;
    m_rateTokens = std::min(limit, m_rateTokens + elapsed * limit);
    if (m_rateTokens < 1.0) return false;
    m_rateTokens -= 1.0;
    return true;
}

bool Connection::send(std::uint16_t mainCmd, std::uint16_t subCmd, const void* data,
                      std::uint16_t size) {
    if (m_closed || m_closing) return false;
    std::vector<std::uint8_t> bytes = m_stream.encode(mainCmd, subCmd, data, size);
    if (bytes.empty()) return false;
    // The bytes of a write in progress still count, since onWrite subtracts them only when the
    // write is done.
    if (m_queuedBytes + bytes.size() > m_limits.maxQueuedBytes) {
        closeSoon("the client does not read what it is sent");
        return false;
    }
    m_queuedBytes += bytes.size();
    m_bytesQueued += bytes.size();
    m_manager.noteQueued(m_queuedBytes);
    m_writeQueue.push_back(std::move(bytes));
    m_lastSent = m_clock.now();
    // Only one write may run at a time, or the bytes of two packets could mix; a running write
    // picks up the new packet when it ends.
    if (!m_writing) writeNext();
    return true;
}

// A handler often queues several packets at once (a discard goes to every chair and more):
// they leave in one system call.
void Connection::writeNext() {
    if (m_writeQueue.empty()) {
        // This is where closeAfterWrites takes effect when a write was running: the queue is
        // empty, so the connection can end.
        if (m_closing) finish();
        return;
    }
    m_writing = true;
    m_writeBuffers.clear();
    for (std::size_t i = 0; i < m_writeQueue.size() && i < kMaxGather; ++i) {
        m_writeBuffers.push_back(asio::buffer(m_writeQueue[i]));
    }
    asio::async_write(m_socket, m_writeBuffers,
                      [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                          self->onWrite(error);
                      });
}

void Connection::onWrite(const asio::error_code& error) {
    m_writing = false;
    if (m_closed) return;
    if (error) {
        close("write failed");
        return;
    }
    // Removes just the packets that this write gathered; those queued meanwhile stay for the next
    // one.
    for (std::size_t i = 0; i < m_writeBuffers.size(); ++i) {
        m_queuedBytes -= m_writeQueue.front().size();
        m_writeQueue.pop_front();
    }
    writeNext();
}

// now must come from the same clock as m_clock, since it is compared with stamps taken from there.
void Connection::checkSilence(Clock::Steady::time_point now) {
    if (m_closed || m_closing) return;
    if (now - m_lastReceived >= m_limits.closeSilentAfter) {
        close("silent for too long");
    } else if (m_stream.hasKey() && now - m_lastSent >= m_limits.linkAfter) {
        send(kLinkMainCmd, kLinkSubCmd);
    }
}

// Lets queued packets go out first, whereas close drops them.
void Connection::closeAfterWrites() {
    if (m_closed || m_closing) return;
    m_closing = true;
    if (!m_writing) finish();
}

void Connection::close(const char* reason) {
    if (m_closed) return;
    logClosed(reason);
    m_writeQueue.clear();
    m_queuedBytes = 0;
    finish();
}

// A send that finds the client too far behind must not close at once: the handler's close
// would change what the sender is walking (a broadcast over the room's users, say). Nothing
// more is read or queued, and the close follows on the I/O thread.
void Connection::closeSoon(const char* reason) {
    if (m_closed || m_closing) return;
    logClosed(reason);
    m_closing = true;
    asio::post(m_socket.get_executor(), [self = shared_from_this()] { self->finish(); });
}

void Connection::logClosed(const char* reason) const {
    logLine(LogLevel::Info, "%s: connection %llu from %s closed: %s", m_role,
            static_cast<unsigned long long>(m_id), m_address.c_str(), reason);
}

void Connection::finish() {
    if (m_closed) return;
    // Set before onClose is called, so a handler that closes the connection again from there
    // returns at once.
    m_closed = true;
    asio::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    if (m_handler) m_handler->onClose();
    m_manager.remove(this);
}

}  // namespace tw::server
