#pragma once

#include <chrono>
#include <cstddef>

namespace tw::server {

// What one role allows its clients: how many connections at all and from one address, how
// many packets a second one connection may send (a burst up to the same number), how much
// unsent output it may pile up, and the two silences: after `linkAfter` without anything
// sent the server sends a link packet (the client counts 30 s without a packet as a lost
// server), after `closeSilentAfter` without anything received it closes the connection.
struct ConnectionLimits {
    std::size_t maxConnections = 10000;
    std::size_t maxConnectionsPerAddress = 64;
    unsigned maxPacketsPerSecond = 50;
    std::size_t maxQueuedBytes = 1 << 20;
    std::chrono::milliseconds linkAfter{10000};
    std::chrono::milliseconds closeSilentAfter{90000};
};

}  // namespace tw::server
