#pragma once

#include <chrono>
#include <thread>

#include "Classes/net/BSDSocket.h"

// Waits (real time, polling) until `done` holds; false when it still does not after
// `seconds`. The limits are generous: they only end a test that would otherwise hang.
template <class Condition>
bool waitUntil(Condition done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// Waits until the socket's worker has finished its last step: the report, the log line and
// the close all happen before it counts as ended.
inline bool waitForWorkerEnd(const BSDSocket& socket, double seconds = 10.0) {
    return waitUntil([&] { return !socket.isWorkerRunning(); }, seconds);
}

// Waits until the socket's worker sits in a wait (for traffic or for room to send).
inline bool waitForWorkerWait(const BSDSocket& socket, double seconds = 10.0) {
    return waitUntil([&] { return socket.isWaiting(); }, seconds);
}

// An idle wait far longer than any test waits: a worker that leaves it was woken.
inline constexpr int kMinuteIdleWait = 60000;
