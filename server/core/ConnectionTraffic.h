#pragma once

#include <cstdint>

namespace tw::server {

// What one open connection of a role has moved so far: the client's port, the bytes read
// from the client and handed to the handler, and the bytes queued for the client. Tests
// compare these with what their clients sent and received to know when nothing is in flight.
struct ConnectionTraffic {
    std::uint64_t id = 0;
    std::uint16_t peerPort = 0;
    std::uint64_t bytesHandled = 0;
    std::uint64_t bytesQueued = 0;
};

}  // namespace tw::server
