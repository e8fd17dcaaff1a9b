#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace tw {

Scheduler& Scheduler::shared() {
    static Scheduler scheduler;
    return scheduler;
}

// A pool entry for the target's new timer or call, registered in the target's index but not
// yet in the due order.
Scheduler::TimedId Scheduler::newTimed(Target target, const std::string& key, float interval) {
    TimedId id;
    if (m_spareTimed.empty()) {
        id = static_cast<TimedId>(m_timed.size());
        m_timed.emplace_back();
    } else {
        id = m_spareTimed.back();
        m_spareTimed.pop_back();
    }
    TargetEntries& entries = entriesOf(target);
    entries.timed.push_back(id);
    if (!key.empty()) {
        auto keyed = entries.findKey(key);
        if (keyed != entries.keys.end())
            keyed->second = id;
        else
            entries.keys.emplace_back(key, id);
    }
    Timed& timed = m_timed[id];
    timed.target = target;
    if (!key.empty()) timed.key = key;
    timed.interval = interval;
    timed.entries = &entries;
    return id;
}

// Puts the entry in the due order at `due`, after everything already due then.
void Scheduler::enqueue(TimedId id, double due) {
    Timed& timed = m_timed[id];
    timed.due = due;
    timed.seq = m_nextSeq++;
    timed.dueAt = static_cast<std::uint32_t>(m_dueOrder.size());
    m_dueOrder.push_back(id);
    siftUp(timed.dueAt);
}

// Takes a waiting entry out of the due order and its target's index, and frees it.
void Scheduler::cancelTimed(TimedId id) {
    Timed& timed = m_timed[id];
    removeFromOrder(timed.dueAt);
    TargetEntries& entries = *timed.entries;
    entries.forget(id);
    if (!timed.key.empty()) {
        auto keyed = entries.findKey(timed.key);
        if (keyed != entries.keys.end() && keyed->second == id) entries.keys.erase(keyed);
    }
    releaseTimed(id);
}

// Empties a pool entry (nothing it captured stays alive) and keeps it for the next one.
void Scheduler::releaseTimed(TimedId id) {
    Timed& timed = m_timed[id];
    timed.call = nullptr;
    timed.callback = nullptr;
    timed.key.clear();
    timed.entries = nullptr;
    m_spareTimed.push_back(id);
}

bool Scheduler::dueBefore(TimedId first, TimedId second) const {
    const Timed& a = m_timed[first];
    const Timed& b = m_timed[second];
    return a.due < b.due || (a.due == b.due && a.seq < b.seq);
}

void Scheduler::placeInOrder(std::uint32_t at, TimedId id) {
    m_dueOrder[at] = id;
    m_timed[id].dueAt = at;
}

void Scheduler::siftUp(std::uint32_t at) {
    const TimedId id = m_dueOrder[at];
    while (at > 0) {
        const std::uint32_t parent = (at - 1) / 2;
        if (!dueBefore(id, m_dueOrder[parent])) break;
        placeInOrder(at, m_dueOrder[parent]);
        at = parent;
    }
    placeInOrder(at, id);
}

void Scheduler::siftDown(std::uint32_t at) {
    const TimedId id = m_dueOrder[at];
    const auto size = static_cast<std::uint32_t>(m_dueOrder.size());
    while (true) {
        std::uint32_t child = 2 * at + 1;
        if (child >= size) break;
        if (child + 1 < size && dueBefore(m_dueOrder[child + 1], m_dueOrder[child])) ++child;
        if (!dueBefore(m_dueOrder[child], id)) break;
        placeInOrder(at, m_dueOrder[child]);
        at = child;
    }
    placeInOrder(at, id);
}

void Scheduler::removeFromOrder(std::uint32_t at) {
    const TimedId last = m_dueOrder.back();
    m_dueOrder.pop_back();
    if (at == m_dueOrder.size()) return;
    placeInOrder(at, last);
    siftDown(at);
    siftUp(m_timed[last].dueAt);
}

// The target's index entry, made when it has none; the caller is about to schedule for it.
Scheduler::TargetEntries& Scheduler::entriesOf(Target target) {
    TargetEntries* entries = nullptr;
    for (const auto& [recentTarget, recentEntries] : m_recent) {
        if (recentTarget == target) entries = recentEntries;
    }
    if (entries == nullptr) {
        auto [it, inserted] = m_byTarget.try_emplace(target);
        entries = &it->second;
        m_recent[m_nextRecent++ % kRecentTargets] = {target, entries};
        if (inserted) return *entries;
    }
    if (entries->empty()) --m_idleTargets;
    return *entries;
}

// Targets that schedule again and again keep their (empty) entry between rounds; the idle ones
// are swept out once they outnumber the busy ones, which keeps the index small at a constant
// cost per call.
void Scheduler::noteIfIdle(const TargetEntries& entries) {
    if (!entries.empty()) return;
    ++m_idleTargets;
    constexpr std::size_t kSweepAbove = 256;
    if (m_idleTargets <= kSweepAbove || m_idleTargets * 2 <= m_byTarget.size()) return;
    std::erase_if(m_byTarget, [](const auto& entry) { return entry.second.empty(); });
    std::fill(std::begin(m_recent), std::end(m_recent), std::pair<Target, TargetEntries*>{});
    m_idleTargets = 0;
}

void Scheduler::performAfter(Target target, float delay, Call call) {
    static const std::string kNoKey;
    const TimedId id = newTimed(target, kNoKey, 0.0f);
    m_timed[id].call = std::move(call);
    enqueue(id, m_time + std::max(0.0f, delay));
}

void Scheduler::schedule(Target target, const std::string& key, float interval,
                         TimerCallback callback) {
    unschedule(target, key);
    float step = std::max(0.0f, interval);
    const TimedId id = newTimed(target, key, step);
    m_timed[id].callback = std::move(callback);
    enqueue(id, m_time + step);
}

void Scheduler::scheduleUpdate(Target target, int priority, TimerCallback callback) {
    unscheduleUpdate(target);
    Update entry{m_nextSeq++, target, priority, std::move(callback)};
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                               [](int p, const Update& u) { return p < u.priority; });
    m_updates.insert(at, std::move(entry));
    entriesOf(target).hasUpdate = true;
}

void Scheduler::unschedule(Target target, const std::string& key) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    auto keyed = it->second.findKey(key);
    if (keyed == it->second.keys.end()) return;
    cancelTimed(keyed->second);
    noteIfIdle(it->second);
}

void Scheduler::unscheduleUpdate(Target target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end() || !it->second.hasUpdate) return;
    std::erase_if(m_updates, [target](const Update& u) { return u.target == target; });
    it->second.hasUpdate = false;
    noteIfIdle(it->second);
}

// The target's index entry stays, empty, for its next round of scheduling.
void Scheduler::unscheduleAllForTarget(Target target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end() || it->second.empty()) return;
    TargetEntries& entries = it->second;
    for (TimedId id : entries.timed) {
        removeFromOrder(m_timed[id].dueAt);
        releaseTimed(id);
    }
    entries.timed.clear();
    entries.keys.clear();
    if (entries.hasUpdate) {
        std::erase_if(m_updates, [target](const Update& u) { return u.target == target; });
        entries.hasUpdate = false;
    }
    noteIfIdle(entries);
}

bool Scheduler::isScheduled(Target target, const std::string& key) const {
    auto it = m_byTarget.find(target);
    return it != m_byTarget.end() && it->second.findKey(key) != it->second.keys.end();
}

bool Scheduler::hasPendingCalls(Target target) const {
    auto it = m_byTarget.find(target);
    return it != m_byTarget.end() && !it->second.timed.empty();
}

double Scheduler::nextDueTime() const {
    return m_dueOrder.empty() ? -1.0 : m_timed[m_dueOrder.front()].due;
}

void Scheduler::runUpdates(float dt) {
    // Copy the ids first: an update may add or remove updates while the list is walked.
    std::vector<std::uint64_t> ids;
    ids.reserve(m_updates.size());
    for (const Update& u : m_updates) ids.push_back(u.id);
    for (std::uint64_t id : ids) {
        auto it = std::find_if(m_updates.begin(), m_updates.end(),
                               [id](const Update& u) { return u.id == id; });
        if (it == m_updates.end()) continue;
        TimerCallback callback = it->callback;
        callback(dt);
    }
}

void Scheduler::runDueUntil(double end) {
    while (!m_dueOrder.empty() && m_timed[m_dueOrder.front()].due <= end) {
        const TimedId id = m_dueOrder.front();
        Timed& timed = m_timed[id];
        m_time = timed.due;
        if (timed.call) {
            Call call = std::move(timed.call);
            TargetEntries& entries = *timed.entries;
            cancelTimed(id);
            noteIfIdle(entries);
            call();
            continue;
        }
        // A repeating timer goes back in before it runs, so that it may unschedule itself.
        TimerCallback callback = timed.callback;
        float interval = timed.interval;
        // An interval of 0 would fall due again at once; it waits for the next update instead.
        double next = interval > 0 ? m_time + interval : std::nextafter(end, end + 1.0);
        removeFromOrder(0);
        enqueue(id, next);
        callback(interval);
    }
    m_time = std::max(m_time, end);
}

void Scheduler::update(float dt) {
    double end = m_time + std::max(0.0f, dt);
    runUpdates(std::max(0.0f, dt));
    runDueUntil(end);
}

bool Scheduler::runNextDue() {
    if (m_dueOrder.empty()) return false;
    runDueUntil(m_timed[m_dueOrder.front()].due);
    return true;
}

}  // namespace tw
