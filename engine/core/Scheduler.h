#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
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
    std::size_t pendingCount() const { return m_dueOrder.size(); }
    // Targets with anything scheduled.
    std::size_t targetCount() const { return m_byTarget.size() - m_idleTargets; }

  private:
    struct TargetEntries;
    // Index of a timer or delayed call in m_timed.
    using TimedId = std::uint32_t;
    struct Timed {
        double due = 0;
        std::uint64_t seq = 0;  // scheduling order, for entries due at the same moment
        Target target = nullptr;
        std::string key;     // empty for one-shot calls
        float interval = 0;  // 0 for one-shot calls
        Call call;
        TimerCallback callback;
        TargetEntries* entries = nullptr;  // the target's index entry, stable while this waits
        std::uint32_t dueAt = 0;           // position in m_dueOrder
    };
    struct Update {
        std::uint64_t id;
        Target target;
        int priority;
        TimerCallback callback;
    };
    // What one target has scheduled: its timed entries, its keyed timers, its update. A target
    // holds a few entries at a time, mostly run in the order they were added, so short vectors
    // searched from the front beat node-based sets here.
    struct TargetEntries {
        std::vector<TimedId> timed;
        std::vector<std::pair<std::string, TimedId>> keys;
        bool hasUpdate = false;
        bool empty() const { return timed.empty() && !hasUpdate; }
        auto findKey(const std::string& key) {
            return std::find_if(keys.begin(), keys.end(),
                                [&](const auto& k) { return k.first == key; });
        }
        auto findKey(const std::string& key) const {
            return std::find_if(keys.begin(), keys.end(),
                                [&](const auto& k) { return k.first == key; });
        }
        void forget(TimedId id) {
            auto at = std::find(timed.begin(), timed.end(), id);
            if (at != timed.end()) timed.erase(at);
        }
    };

    TimedId newTimed(Target target, const std::string& key, float interval);
    void enqueue(TimedId id, double due);
    void cancelTimed(TimedId id);
    void releaseTimed(TimedId id);
    // The due order: a binary heap of ids, earliest (due, seq) first.
    bool dueBefore(TimedId first, TimedId second) const;
    void placeInOrder(std::uint32_t at, TimedId id);
    void siftUp(std::uint32_t at);
    void siftDown(std::uint32_t at);
    void removeFromOrder(std::uint32_t at);
    TargetEntries& entriesOf(Target target);
    void noteIfIdle(const TargetEntries& entries);
    void runDueUntil(double end);
    void runUpdates(float dt);

    double m_time = 0;
    std::uint64_t m_nextSeq = 0;
    // Entries live in one pool, reused once they have run or are cancelled, so a scheduler
    // that runs a steady stream of delayed calls allocates nothing for each.
    std::vector<Timed> m_timed;
    std::vector<TimedId> m_spareTimed;
    std::vector<TimedId> m_dueOrder;
    std::vector<Update> m_updates;
    std::unordered_map<Target, TargetEntries> m_byTarget;
    std::size_t m_idleTargets = 0;  // entries of m_byTarget with nothing scheduled
    // The index entries of the targets met last: most scheduling goes to a handful of
    // targets, which then skip the map.
    static constexpr std::size_t kRecentTargets = 4;
    std::pair<Target, TargetEntries*> m_recent[kRecentTargets] = {};
    std::size_t m_nextRecent = 0;  // the recent entry replaced next
};

}  // namespace tw
