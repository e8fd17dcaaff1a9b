#pragma once

#include <chrono>
#include <cstdint>

namespace tw::server {

// The server's sense of time, injectable so that tests and benchmarks can run minutes of
// server time at once: a monotonic moment for intervals (silence, back-off, packet rates)
// and the wall time, in milliseconds since the Unix epoch, for what is stored and compared
// across processes (creation and login stamps, room heartbeats).
class Clock {
  public:
    using Steady = std::chrono::steady_clock;

    virtual ~Clock() = default;
    virtual Steady::time_point now() const = 0;
    virtual std::int64_t wallMillis() const = 0;

    // The machine's clocks.
    static const Clock& system();
};

}  // namespace tw::server
