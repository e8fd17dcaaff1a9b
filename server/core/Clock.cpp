/*
 * Implements Clock with the machine's own steady and system clocks.
 */
#include "server/core/Clock.h"

namespace tw::server {

namespace {

class SystemClock : public Clock {
  public:
    Steady::time_point now() const override { return Steady::now(); }
    std::int64_t wallMillis() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace

const Clock& Clock::system() {
    // Built on first use and shared by all callers, which is fine as it holds no state.
    static const SystemClock clock;
    return clock;
}

}  // namespace tw::server
