/*
 * Reads the steady clock as fractional seconds; only differences carry meaning.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace tw {

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace tw
