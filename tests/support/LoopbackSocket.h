#pragma once

#include <cstddef>
#include <cstdint>

namespace tw::testing {

// A listening TCP socket on 127.0.0.1 at a port the kernel picks, for the stand-in servers
// of the tests.
struct LoopbackListener {
    int fd = -1;
    int port = 0;
};

// Opens the listener (close-on-exec, a backlog of four); `receiveBuffer` > 0 shrinks the
// receive buffer its connections inherit. Throws std::runtime_error when it cannot.
LoopbackListener openLoopbackListener(int receiveBuffer = 0);

// Sends all `size` bytes on a connected socket, without SIGPIPE; false when the connection
// takes no more.
bool sendAll(int fd, const std::uint8_t* bytes, std::size_t size);

}  // namespace tw::testing
