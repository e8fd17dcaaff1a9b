#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace tw {

Scheduler& Scheduler::shared() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::insertTimed(double due, Timed timed) {
    const Slot slot{due, m_nextSeq++};
    TargetEntries& entries = entriesOf(timed.target);
    entries.slots.push_back(slot);
    if (!timed.key.empty()) {
        auto key = entries.findKey(timed.key);
        if (key != entries.keys.end())
            key->second = slot;
        else
            entries.keys.emplace_back(timed.key, slot);
    }
    timed.entries = &entries;
    if (m_spareNodes.empty()) {
        m_timed.emplace(slot, std::move(timed));
        return;
    }
    auto node = std::move(m_spareNodes.back());
    m_spareNodes.pop_back();
    node.key() = slot;
    node.mapped() = std::move(timed);
    m_timed.insert(std::move(node));
}

// Empties the node of an entry that has run (nothing it captured stays alive) and keeps it
// for reuse, a few dozen at most.
void Scheduler::keepSpareNode(std::map<Slot, Timed>::node_type node) {
    constexpr std::size_t kMaxSpareNodes = 32;
    if (m_spareNodes.size() >= kMaxSpareNodes) return;
    node.mapped().call = nullptr;
    node.mapped().callback = nullptr;
    m_spareNodes.push_back(std::move(node));
}

// Removes a timed entry that has just left m_timed from its target's index.
void Scheduler::forgetTimed(const Slot& slot, const Timed& timed) {
    TargetEntries& entries = *timed.entries;
    entries.eraseSlot(slot);
    if (!timed.key.empty()) {
        auto key = entries.findKey(timed.key);
        if (key != entries.keys.end() && key->second == slot) entries.keys.erase(key);
    }
    noteIfIdle(entries);
}

Scheduler::TargetEntries& Scheduler::entriesOf(Target target) {
    auto [it, inserted] = m_byTarget.try_emplace(target);
    if (!inserted && it->second.empty()) --m_idleTargets;
    return it->second;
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
    m_idleTargets = 0;
}

void Scheduler::performAfter(Target target, float delay, Call call) {
    insertTimed(m_time + std::max(0.0f, delay), Timed{target, {}, 0.0f, std::move(call), {}});
}

void Scheduler::schedule(Target target, const std::string& key, float interval,
                         TimerCallback callback) {
    unschedule(target, key);
    float step = std::max(0.0f, interval);
    insertTimed(m_time + step, Timed{target, key, step, {}, std::move(callback)});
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
    m_timed.erase(keyed->second);
    it->second.eraseSlot(keyed->second);
    it->second.keys.erase(keyed);
    noteIfIdle(it->second);
}

void Scheduler::unscheduleUpdate(Target target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end() || !it->second.hasUpdate) return;
    std::erase_if(m_updates, [target](const Update& u) { return u.target == target; });
    it->second.hasUpdate = false;
    noteIfIdle(it->second);
}

void Scheduler::unscheduleAllForTarget(Target target) {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return;
    if (it->second.empty()) --m_idleTargets;
    for (const Slot& slot : it->second.slots) m_timed.erase(slot);
    if (it->second.hasUpdate) {
        std::erase_if(m_updates, [target](const Update& u) { return u.target == target; });
    }
    m_byTarget.erase(it);
}

bool Scheduler::isScheduled(Target target, const std::string& key) const {
    auto it = m_byTarget.find(target);
    return it != m_byTarget.end() && it->second.findKey(key) != it->second.keys.end();
}

bool Scheduler::hasPendingCalls(Target target) const {
    auto it = m_byTarget.find(target);
    return it != m_byTarget.end() && !it->second.slots.empty();
}

double Scheduler::nextDueTime() const {
    return m_timed.empty() ? -1.0 : m_timed.begin()->first.first;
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
    while (!m_timed.empty() && m_timed.begin()->first.first <= end) {
        auto node = m_timed.extract(m_timed.begin());
        m_time = node.key().first;
        Timed& timed = node.mapped();
        forgetTimed(node.key(), timed);
        if (timed.call) {
            Call call = std::move(timed.call);
            keepSpareNode(std::move(node));
            call();
            continue;
        }
        // A repeating timer goes back in before it runs, so that it may unschedule itself.
        TimerCallback callback = timed.callback;
        float interval = timed.interval;
        // An interval of 0 would fall due again at once; it waits for the next update instead.
        double next = interval > 0 ? m_time + interval : std::nextafter(end, end + 1.0);
        insertTimed(next, std::move(timed));
        keepSpareNode(std::move(node));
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
    if (m_timed.empty()) return false;
    runDueUntil(m_timed.begin()->first.first);
    return true;
}

}  // namespace tw
