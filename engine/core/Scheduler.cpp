#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace tw {

Scheduler& Scheduler::shared() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::insertTimed(double due, Timed timed) {
    m_timed.emplace(Slot{due, m_nextSeq++}, std::move(timed));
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
}

void Scheduler::unschedule(Target target, const std::string& key) {
    for (auto it = m_timed.begin(); it != m_timed.end();) {
        bool match = it->second.target == target && !it->second.key.empty() && it->second.key == key;
        it = match ? m_timed.erase(it) : std::next(it);
    }
}

void Scheduler::unscheduleUpdate(Target target) {
    std::erase_if(m_updates, [target](const Update& u) { return u.target == target; });
}

void Scheduler::unscheduleAllForTarget(Target target) {
    std::erase_if(m_timed, [target](const auto& entry) { return entry.second.target == target; });
    unscheduleUpdate(target);
}

bool Scheduler::isScheduled(Target target, const std::string& key) const {
    return std::any_of(m_timed.begin(), m_timed.end(), [&](const auto& entry) {
        return entry.second.target == target && entry.second.key == key && !key.empty();
    });
}

bool Scheduler::hasPendingCalls(Target target) const {
    return std::any_of(m_timed.begin(), m_timed.end(),
                       [&](const auto& entry) { return entry.second.target == target; });
}

double Scheduler::nextDueTime() const { return m_timed.empty() ? -1.0 : m_timed.begin()->first.first; }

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
        if (timed.call) {
            Call call = std::move(timed.call);
            call();
            continue;
        }
        // A repeating timer goes back in before it runs, so that it may unschedule itself.
        TimerCallback callback = timed.callback;
        float interval = timed.interval;
        // An interval of 0 would fall due again at once; it waits for the next update instead.
        double next = interval > 0 ? m_time + interval : std::nextafter(end, end + 1.0);
        insertTimed(next, std::move(timed));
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
