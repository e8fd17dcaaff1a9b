#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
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
// an owner calls unscheduleAllForTarget(this) before it goes away. Each target's entries are
// indexed, so cancelling one target costs the same however many others are waiting (a room
// server keeps thousands of tables on one scheduler).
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
    // Targets with anything scheduled.
    std::size_t targetCount() const { return m_byTarget.size() - m_idleTargets; }

  private:
    struct TargetEntries;
    struct Timed {
        Target target;
        std::string key;  // empty for one-shot calls
        float interval;   // 0 for one-shot calls
        Call call;
        TimerCallback callback;
        TargetEntries* entries = nullptr;  // the target's index entry, stable while this waits
    };
    struct Update {
        std::uint64_t id;
        Target target;
        int priority;
        TimerCallback callback;
    };
    using Slot = std::pair<double, std::uint64_t>;  // due time, scheduling order
    // What one target has scheduled: its timed entries, its keyed timers, its update. A target
    // holds a few entries at a time, mostly run in the order they were added, so short vectors
    // searched from the front beat node-based sets here.
    struct TargetEntries {
        std::vector<Slot> slots;
        std::vector<std::pair<std::string, Slot>> keys;
        bool hasUpdate = false;
        bool empty() const { return slots.empty() && !hasUpdate; }
        auto findKey(const std::string& key) {
            return std::find_if(keys.begin(), keys.end(),
                                [&](const auto& k) { return k.first == key; });
        }
        auto findKey(const std::string& key) const {
            return std::find_if(keys.begin(), keys.end(),
                                [&](const auto& k) { return k.first == key; });
        }
        void eraseSlot(const Slot& slot) {
            auto at = std::find(slots.begin(), slots.end(), slot);
            if (at != slots.end()) slots.erase(at);
        }
    };

    void insertTimed(double due, Timed timed);
    void keepSpareNode(std::map<Slot, Timed>::node_type node);
    void forgetTimed(const Slot& slot, const Timed& timed);
    TargetEntries& entriesOf(Target target);
    void noteIfIdle(const TargetEntries& entries);
    void runDueUntil(double end);
    void runUpdates(float dt);

    double m_time = 0;
    std::uint64_t m_nextSeq = 0;
    std::map<Slot, Timed> m_timed;
    // Nodes of entries that have run, kept for the next entries: a scheduler that runs a
    // steady stream of delayed calls then allocates no node for each.
    std::vector<std::map<Slot, Timed>::node_type> m_spareNodes;
    std::vector<Update> m_updates;
    std::unordered_map<Target, TargetEntries> m_byTarget;
    std::size_t m_idleTargets = 0;  // entries of m_byTarget with nothing scheduled
};

}  // namespace tw
