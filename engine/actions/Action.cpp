/*
 * Keeps the run state that actions share. An interval turns elapsed seconds into progress, an
 * instant action executes on its first step, and both then latch as done and report no further
 * moment until they are started again.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace tw {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
    m_cancelled = false;
}

void Action::stop() { m_target = nullptr; }

FiniteTimeAction* FiniteTimeAction::reverse() const { return clone(); }

// ---- ActionInterval -------------------------------------------------------------------------

ActionInterval::ActionInterval(float duration) { m_duration = std::max(0.0f, duration); }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_done = false;
}

void ActionInterval::step(double elapsed) {
    if (m_done) return;
    m_elapsed = std::max(0.0, elapsed);
    // Testing the end first also covers a zero duration, so the division below is never by zero.
    if (m_elapsed >= m_duration) {
        m_done = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(m_elapsed / m_duration));
}

double ActionInterval::nextEvent() const { return m_done ? kForever : m_duration; }

// ---- ActionInstant --------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(double /*elapsed*/) {
    if (m_done) return;
    // Set before execute(), so a step made from inside the call cannot run it twice.
    m_done = true;
    execute();
}

double ActionInstant::nextEvent() const { return m_done ? kForever : 0; }

}  // namespace tw
