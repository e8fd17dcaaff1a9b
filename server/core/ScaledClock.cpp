/*
 * Multiplies the real time since construction by the rate: at rate 10, two real seconds move now()
 * twenty seconds past the start.
 */
#include "server/core/ScaledClock.h"

namespace tw::server {

ScaledClock::ScaledClock(double rate) : m_rate(rate), m_start(Steady::now()) {}

Clock::Steady::time_point ScaledClock::now() const {
    const std::chrono::duration<double> real = Steady::now() - m_start;
    return m_start + std::chrono::duration_cast<Steady::duration>(real * m_rate);
}

std::int64_t ScaledClock::wallMillis() const { return Clock::system().wallMillis(); }

}  // namespace tw::server
