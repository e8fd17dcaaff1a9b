#pragma once

#include <array>
#include <asio.hpp>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/server/support/MalformedPackets.h"

// Many bad clients at once against one port, on one event loop: each opens a connection from
// one of many loopback addresses, sends one malformed packet (the kinds in turn) and waits
// for the server to close the connection, or goes away itself after a packet cut short; then
// a new client takes its place, until `packets` have gone out. It counts what the server did.
class MalformedFlood {
  public:
    struct Figures {
        std::array<std::uint64_t, kMalformedKinds.size()> sent{};
        std::uint64_t closedByServer = 0;  // of those it should close
        std::uint64_t leftOpen = 0;        // still open after the guard time
        std::uint64_t notConnected = 0;
    };

    MalformedFlood(std::uint16_t port, std::uint64_t packets, unsigned inFlight);

    // Runs to the end on the calling thread.
    Figures run();
    // Packets sent so far; safe from any thread.
    std::uint64_t sentSoFar() const { return m_nSent.load(); }

  private:
    struct Client;

    void launch();
    void onConnected(const std::shared_ptr<Client>& client, const asio::error_code& error);
    void onWritten(const std::shared_ptr<Client>& client, const asio::error_code& error);
    void awaitClose(const std::shared_ptr<Client>& client);
    void finish(const std::shared_ptr<Client>& client);

    asio::io_context m_context;
    asio::ip::tcp::endpoint m_server;
    std::uint64_t m_nPackets;
    unsigned m_nInFlight;
    std::uint64_t m_nLaunched = 0;
    std::atomic<std::uint64_t> m_nSent{0};
    std::array<std::vector<std::uint8_t>, kMalformedKinds.size()> m_bytes;
    Figures m_figures;
};
