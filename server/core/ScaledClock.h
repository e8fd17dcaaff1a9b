#pragma once

#include "server/core/Clock.h"

namespace tw::server {

// The machine's monotonic clock run `rate` times as fast, from the moment the clock is made,
// so that a test can play many hands of a real server process in little time (every timer
// of the server, its rooms' and its connections', moves with it). The wall time stays the
// machine's.
class ScaledClock : public Clock {
  public:
    explicit ScaledClock(double rate);

    Steady::time_point now() const override;
    std::int64_t wallMillis() const override;

  private:
    double m_rate;
    Steady::time_point m_start;
};

}  // namespace tw::server
