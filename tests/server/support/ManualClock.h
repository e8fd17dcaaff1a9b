#pragma once

#include <atomic>
#include <chrono>

#include "server/core/Clock.h"

// A server clock that moves only when the test says so: both the monotonic and the wall
// time start at fixed moments and advance together.
class ManualClock : public tw::server::Clock {
  public:
    Steady::time_point now() const override {
        return Steady::time_point(std::chrono::hours(1000)) + std::chrono::milliseconds(m_ms);
    }
    std::int64_t wallMillis() const override { return kWallStart + m_ms; }

    void advance(std::chrono::milliseconds by) { m_ms += by.count(); }

    static constexpr std::int64_t kWallStart = 1'767'225'600'000;  // 2026-01-01

  private:
    std::atomic<std::int64_t> m_ms{0};
};
