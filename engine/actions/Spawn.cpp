/*
 * Runs its parts side by side from a common start. step() gives each unfinished part the elapsed
 * time, cut to that part's length, and stops the part once the length is reached.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace tw {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn(actions);
    spawn->autorelease();
    return spawn;
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        m_actions.emplace_back(action);
        m_duration = std::max(m_duration, action->getDuration());
    }
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // With no parts it is done from the start, and step() returns at once.
    m_done = m_actions.empty();
    for (const auto& action : m_actions) action->startWithTarget(target);
}

void Spawn::step(double elapsed) {
    if (m_done) return;
    bool allDone = true;
    for (const auto& action : m_actions) {
        if (action->isDone()) continue;
        double length = action->getDuration();
        // With parts of 1 s and 3 s, elapsed 2 steps the first to 1 and stops it, and steps the
        // second to 2, so the spawn goes on.
        action->step(std::min(elapsed, length));
        // A part's step can lead to cancel() on the spawn; the remaining parts are then not
        // stepped.
        if (isCancelled()) return;
        if (elapsed >= length) {
            action->stop();
        } else {
            allDone = false;
        }
    }
    m_done = allDone;
}

double Spawn::nextEvent() const {
    if (m_done) return kForever;
    double next = kForever;
    for (const auto& action : m_actions) {
        if (!action->isDone()) next = std::min(next, action->nextEvent());
    }
    return next;
}

void Spawn::cancel() {
    FiniteTimeAction::cancel();
    for (const auto& action : m_actions) action->cancel();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (const auto& action : m_actions) parts.push_back(action->clone());
    return create(parts);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (const auto& action : m_actions) parts.push_back(action->reverse());
    return create(parts);
}

}  // namespace tw
