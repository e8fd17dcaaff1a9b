#pragma once

#include <chrono>
#include <thread>

#include "Classes/net/BSDSocket.h"

// Waits (real time) until the socket's worker has finished its last step: the report, the
// log line and the close all happen before it counts as ended.
inline bool waitForWorkerEnd(const BSDSocket& socket, double seconds = 2.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (socket.isWorkerRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return !socket.isWorkerRunning();
}
