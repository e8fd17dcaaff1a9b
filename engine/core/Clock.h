#pragma once

namespace tw {

// A source of time in seconds. The frame loop reads it to know how much time a frame covers.
// RealClock follows the monotonic system clock; VirtualClock only moves when told to, so tests,
// the simulator and offscreen screenshots run "2.0 s later" without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class RealClock : public Clock {
public:
    double now() const override;
};

class VirtualClock : public Clock {
public:
    double now() const override { return m_now; }
    void advance(double seconds) {
        if (seconds > 0) m_now += seconds;
    }

private:
    double m_now = 0;
};

}  // namespace tw
