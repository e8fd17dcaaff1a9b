#pragma once

#include <array>
#include <asio.hpp>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "server/core/Clock.h"
#include "server/core/ConnectionLimits.h"
#include "server/core/ConnectionTraffic.h"
#include "server/core/PacketHandler.h"
#include "server/core/PacketStream.h"

namespace tw::server {

class ConnectionManager;

// One client connection of a role: it reads what the client sends into the packet stream,
// hands each packet to the role's handler, and writes the server's packets with one write
// in flight, which takes what was queued behind it at once (up to kMaxGather packets). A broken
// stream, a refused packet, a flood beyond the packet rate or a client that stops reading closes
// this connection only. Lives on the role's I/O thread; the manager holds it while it is open.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    // Packets one write takes from the queue at most.
    static constexpr std::size_t kMaxGather = 64;

    Connection(asio::ip::tcp::socket socket, ConnectionManager& manager,
               const ConnectionLimits& limits, const Clock& clock, std::uint64_t id,
               const char* role);

    void start(const HandlerFactory& factory);
    // Queues one packet for the client. Returns false (and sends nothing) when the
    // connection is closing or the packet cannot be built.
    bool send(std::uint16_t mainCmd, std::uint16_t subCmd, const void* data = nullptr,
              std::uint16_t size = 0);
    // Closes at once; queued packets are dropped.
    void close(const char* reason);
    // Stops reading and closes once the queued packets are written (a server stopping).
    void closeAfterWrites();
    // Sends a link packet when nothing went out for the link interval; closes the
    // connection when the client has been silent too long. Called by the manager's sweep.
    void checkSilence(Clock::Steady::time_point now);

    std::uint64_t id() const { return m_id; }
    const std::string& address() const { return m_address; }
    bool isOpen() const { return !m_closed; }
    // What moved so far, for tests that wait until nothing is in flight.
    ConnectionTraffic traffic() const { return {m_id, m_peerPort, m_bytesHandled, m_bytesQueued}; }
    asio::any_io_executor executor() { return m_socket.get_executor(); }

  private:
    void readNext();
    void onRead(const asio::error_code& error, std::size_t length);
    bool takePackets(std::size_t length);
    bool withinPacketRate();
    void writeNext();
    void onWrite(const asio::error_code& error);
    void closeSoon(const char* reason);
    void logClosed(const char* reason) const;
    void finish();

    asio::ip::tcp::socket m_socket;
    ConnectionManager& m_manager;
    const ConnectionLimits& m_limits;
    const Clock& m_clock;
    const std::uint64_t m_id;
    const char* m_role;
    std::string m_address;
    std::uint16_t m_peerPort = 0;
    std::unique_ptr<PacketHandler> m_handler;

    PacketStream m_stream;
    std::array<std::uint8_t, 8192> m_readBuffer{};
    std::vector<Packet> m_packets;
    std::deque<std::vector<std::uint8_t>> m_writeQueue;
    // The packets of the write in flight: the first ones of the queue.
    std::vector<asio::const_buffer> m_writeBuffers;
    std::size_t m_queuedBytes = 0;
    std::uint64_t m_bytesHandled = 0;
    std::uint64_t m_bytesQueued = 0;
    bool m_writing = false;
    bool m_closing = false;
    bool m_closed = false;

    Clock::Steady::time_point m_lastReceived;
    Clock::Steady::time_point m_lastSent;
    Clock::Steady::time_point m_rateStamp;
    double m_rateTokens = 0;
};

}  // namespace tw::server
