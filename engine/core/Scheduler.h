#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tw {

// Scheduler runs the timed work of one thread: per-frame updates, repeating timers and delayed
// one-shot calls. Time only moves in update(dt), called by the frame loop (real clock) or by a
// test or simulator (virtual clock). Timers and delayed calls run in the order they fall due;
// those due at the same moment run in the order they were scheduled, which the table's
// choreography relies on. While a call runs, time() is the moment it fell due, so a delay
// scheduled from inside a call is measured exactly from there, whatever the frame length.
//
// Work is registered for a target (any object address) and is cancelled with it:
// an owner calls unscheduleAllForTarget(this) before it goes away.
class Scheduler {
public:
    using Target = const void*;
    using Call = std::function<void()>;
    using TimerCallback = std::function<void(float dt)>;

    // The scheduler of the game's main thread, driven by the frame loop.
    static Scheduler& shared();

    // Calls `call` once, `delay` seconds from now (0: within the next update).
    void performAfter(Target target, float delay, Call call);
    // Calls `callback` every `interval` seconds until unscheduled; replaces a timer of the
    // same target and key.
    void schedule(Target target, const std::string& key, float interval, TimerCallback callback);
    // Calls `callback` once per update with the frame's length, lower priority first.
    void scheduleUpdate(Target target, int priority, TimerCallback callback);

    void unschedule(Target target, const std::string& key);
    void unscheduleUpdate(Target target);
    // Removes the target's timers, delayed calls and update.
    void unscheduleAllForTarget(Target target);
    bool isScheduled(Target target, const std::string& key) const;
    bool hasPendingCalls(Target target) const;

    // Advances time by dt and runs what falls due, in order.
    void update(float dt);
    // Advances time to the next timer or delayed call and runs it (and anything due at the
    // same moment); false if nothing is pending. Lets a simulator skip idle time.
    bool runNextDue();

    double time() const { return m_time; }
    // Earliest moment a timer or delayed call falls due; a negative value when none is pending.
    double nextDueTime() const;
    std::size_t pendingCount() const { return m_timed.size(); }

private:
    struct Timed {
        Target target;
        std::string key;  // empty for one-shot calls
        float interval;   // 0 for one-shot calls
        Call call;
        TimerCallback callback;
    };
    struct Update {
        std::uint64_t id;
        Target target;
        int priority;
        TimerCallback callback;
    };
    using Slot = std::pair<double, std::uint64_t>;  // due time, scheduling order

    void insertTimed(double due, Timed timed);
    void runDueUntil(double end);
    void runUpdates(float dt);

    double m_time = 0;
    std::uint64_t m_nextSeq = 0;
    std::map<Slot, Timed> m_timed;
    std::vector<Update> m_updates;
};

}  // namespace tw
