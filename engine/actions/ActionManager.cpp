/*
 * Drives actions in scheduler time along two paths: a per-frame update that interpolates between
 * discrete moments, and delayed calls, keyed by the action, that run the moments themselves. Both
 * look actions up by id, because a step can call back into the manager and remove entries. They
 * share lastElapsed, which keeps an action from being stepped backwards. An entry owns a reference
 * to its action but holds its target as a raw pointer, so a node's actions must be removed before
 * the node is destroyed.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scheduler.h"
#include "engine/nodes/Node.h"

namespace tw {

namespace {
// A discrete moment is run a hair past its time: an action's parts add their offsets in double,
// and (offset + t) - offset can come out one unit short of t, which would leave the moment
// unreached and due again at once, for ever.
constexpr double kMomentSlack = 1e-9;

// The moment an action ends, or kForever for actions without an end.
double durationOf(const Action& action) {
    const auto* finite = dynamic_cast<const FiniteTimeAction*>(&action);
    return finite ? static_cast<double>(finite->getDuration()) : Action::kForever;
}
}  // namespace

ActionManager& ActionManager::shared() {
    static ActionManager manager(Scheduler::shared());
    return manager;
}

ActionManager::ActionManager(Scheduler& scheduler) : m_scheduler(scheduler) {}

ActionManager::~ActionManager() {
    // The delayed calls capture this manager, so none may outlive it.
    for (auto& [id, running] : m_running) m_scheduler.unscheduleAllForTarget(running.action.get());
    m_scheduler.unscheduleUpdate(this);
}

void ActionManager::ensureUpdate() {
    // The frame callback is registered only while there are actions; erase() drops it with the
    // last one.
    if (m_updateRegistered) return;
    m_updateRegistered = true;
    m_scheduler.scheduleUpdate(this, 0, [this](float dt) { frameUpdate(dt); });
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // An action object carries its own progress, so it can run only once at a time; adding it
    // again is ignored, even for another target.
    for (const auto& [id, running] : m_running) {
        if (running.action.get() == action) return;
    }
    std::uint64_t id = m_nextId++;
    Running& running = m_running[id];
    // An action added paused is stored as paused at 0, so resumeTarget() makes it begin at the
    // moment of resuming.
    running =
        Running{RefPtr<Action>(action), target, m_scheduler.time(), paused ? 0.0 : -1.0, 0, id};
    ensureUpdate();
    action->startWithTarget(target);
    if (!paused) scheduleEvents(running, true);
}

void ActionManager::scheduleEvents(Running& running, bool withFinish) {
    Action* action = running.action.get();
    std::uint64_t id = running.id;
    double now = m_scheduler.time() - running.start;
    double end = durationOf(*action);
    auto at = [&](double elapsed) {
        // For an action resumed 2 s into a duration of 5 s, now is 2 and the end is due in 3 s.
        // Moments already past are due at once.
        float delay = static_cast<float>(std::max(0.0, elapsed - now));
        m_scheduler.performAfter(action, delay, [this, id, elapsed] { runEvent(id, elapsed); });
    };
    // The end is scheduled first, when the action starts: ends of equal delays keep the order
    // in which their actions started, whatever happens in between.
    if (withFinish && std::isfinite(end)) at(end);
    double next = action->nextEvent();
    // A plain interval reports its end as the next moment; the strict comparison keeps that end
    // from being scheduled a second time.
    if (std::isfinite(next) && next < end) at(next);
}

void ActionManager::runEvent(std::uint64_t id, double eventElapsed) {
    Running* running = find(id);
    if (!running || running->pausedAt >= 0) return;
    // These references keep the action and its node alive if the step removes or releases them.
    RefPtr<Action> action = running->action;
    RefPtr<Node> target(running->target);
    // A frame may already have stepped past this moment, and progress must not go back.
    double elapsed = std::max(eventElapsed + kMomentSlack, running->lastElapsed);
    running->lastElapsed = elapsed;
    action->step(elapsed);
    // The step may have erased the entry, so the earlier pointer cannot be used again.
    running = find(id);
    if (!running) return;
    if (action->isDone() || elapsed >= durationOf(*action)) {
        finish(id);
        return;
    }
    // The end was already scheduled at the start or the last resume, so only the next inner moment
    // is added.
    scheduleEvents(*running, false);
    // Catch up with the frame being drawn.
    double frameElapsed = m_frameEnd - running->start;
    // With a moment at 0.50 and a frame end at 0.52, the action goes on to 0.52, unless its next
    // moment is due by then; that one gets its own call.
    if (frameElapsed > elapsed && frameElapsed < action->nextEvent()) {
        running->lastElapsed = frameElapsed;
        action->step(frameElapsed);
    }
}

void ActionManager::finish(std::uint64_t id) {
    Running* running = find(id);
    if (!running) return;
    RefPtr<Action> action = running->action;
    // Erased before stop(), so code reached from stop() no longer finds the action running. The
    // local reference keeps it alive until then.
    erase(id);
    action->stop();
}

void ActionManager::frameUpdate(float dt) {
    m_frameEnd = m_scheduler.time() + dt;
    // Works on a snapshot of the ids, because a step can add or remove actions. Those added wait
    // for the next frame, and those removed fail the lookup.
    std::vector<std::uint64_t> ids;
    ids.reserve(m_running.size());
    for (const auto& [id, running] : m_running) ids.push_back(id);
    for (std::uint64_t id : ids) {
        Running* running = find(id);
        if (!running || running->pausedAt >= 0) continue;
        double elapsed = m_frameEnd - running->start;
        // Discrete moments belong to their own scheduled calls; a frame only interpolates.
        if (elapsed <= running->lastElapsed || elapsed >= running->action->nextEvent()) continue;
        RefPtr<Action> action = running->action;
        RefPtr<Node> target(running->target);
        running->lastElapsed = elapsed;
        action->step(elapsed);
    }
}

ActionManager::Running* ActionManager::find(std::uint64_t id) {
    auto it = m_running.find(id);
    return it == m_running.end() ? nullptr : &it->second;
}

void ActionManager::erase(std::uint64_t id) {
    auto it = m_running.find(id);
    if (it == m_running.end()) return;
    // The delayed calls are keyed by the action's address, so they go while the action is still
    // held.
    m_scheduler.unscheduleAllForTarget(it->second.action.get());
    // Moved out so that, if this is the last reference, the action is destroyed only after the map
    // and the frame callback are settled.
    RefPtr<Action> action = std::move(it->second.action);
    m_running.erase(it);
    if (m_running.empty() && m_updateRegistered) {
        m_scheduler.unscheduleUpdate(this);
        m_updateRegistered = false;
    }
}

void ActionManager::removeAction(Action* action) {
    for (const auto& [id, running] : m_running) {
        if (running.action.get() != action) continue;
        // Removal marks the action as cancelled and does not call stop(), which is left to
        // finish().
        action->cancel();
        erase(id);
        return;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    // Ids grow with each start, so among equal tags the action started first is the one removed.
    for (const auto& [id, running] : m_running) {
        if (running.target != target || running.action->getTag() != tag) continue;
        running.action->cancel();
        erase(id);
        return;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Collected first, since erasing inside the loop would invalidate its iterator.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, running] : m_running) {
        if (running.target == target) ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
        if (Running* running = find(id)) running->action->cancel();
        erase(id);
    }
}

void ActionManager::removeAllActions() {
    while (!m_running.empty()) {
        auto it = m_running.begin();
        it->second.action->cancel();
        erase(it->first);
    }
    m_scheduler.unscheduleUpdate(this);
    m_updateRegistered = false;
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    for (const auto& [id, running] : m_running) {
        if (running.target == target && running.action->getTag() == tag) {
            return running.action.get();
        }
    }
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    return static_cast<unsigned>(
        std::count_if(m_running.begin(), m_running.end(),
                      [target](const auto& entry) { return entry.second.target == target; }));
}

void ActionManager::pauseTarget(Node* target) {
    double now = m_scheduler.time();
    for (auto& [id, running] : m_running) {
        if (running.target != target || running.pausedAt >= 0) continue;
        // Frames step ahead to the frame's end, so lastElapsed can exceed the clock. With start
        // 10, time 12 and a last step at 2.02, the action pauses at 2.02; resumed at time 20 it
        // gets start 17.98 and repeats nothing.
        running.pausedAt = std::max(running.lastElapsed, now - running.start);
        // The pending calls were timed for an unpaused run; resumeTarget() schedules new ones, the
        // end included.
        m_scheduler.unscheduleAllForTarget(running.action.get());
    }
}

void ActionManager::resumeTarget(Node* target) {
    double now = m_scheduler.time();
    for (auto& [id, running] : m_running) {
        if (running.target != target || running.pausedAt < 0) continue;
        running.start = now - running.pausedAt;
        running.pausedAt = -1;
        scheduleEvents(running, true);
    }
}

}  // namespace tw
