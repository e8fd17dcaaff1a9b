/*
 * Wraps an interval action and feeds it bent progress. The wrapper alone keeps time: the inner
 * action is started, updated and stopped through it, never stepped.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace tw {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* ease = new EaseIn(action, rate);
    ease->autorelease();
    return ease;
}

EaseIn::EaseIn(ActionInterval* action, float rate)
    : ActionInterval(action->getDuration()), m_inner(action), m_rate(rate) {}

void EaseIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseIn::stop() {
    m_inner->stop();
    ActionInterval::stop();
}

// With rate 2, half the time gives a quarter of the inner progress.
void EaseIn::update(float t) { m_inner->update(std::pow(t, m_rate)); }

EaseIn* EaseIn::clone() const {
    return create(static_cast<ActionInterval*>(m_inner->clone()), m_rate);
}

EaseIn* EaseIn::reverse() const {
    auto* inner = dynamic_cast<ActionInterval*>(m_inner->reverse());
    if (!inner) return clone();
    // The inverse exponent undoes the curve: rate 2 becomes 0.5.
    return create(inner, 1 / m_rate);
}

}  // namespace tw
