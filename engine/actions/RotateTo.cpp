/*
 * Turns a node to an angle or by an angle. Both actions read the rotation when they start and then
 * set start plus delta times t.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace tw {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo(duration, degrees);
    action->autorelease();
    return action;
}

RotateTo::RotateTo(float duration, float degrees) : ActionInterval(duration), m_end(degrees) {}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Brings the angle within one turn and keeps its sign: 725 becomes 5.
    m_start = std::fmod(target->getRotation(), 360.0f);
    m_delta = std::fmod(m_end - m_start, 360.0f);
    if (m_delta > 180) m_delta -= 360;
    // From 350 to 10 the difference is -340, which becomes 20, so the target turns on to 370 and
    // not back.
    if (m_delta < -180) m_delta += 360;
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateTo* RotateTo::clone() const { return create(m_duration, m_end); }

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy(duration, degrees);
    action->autorelease();
    return action;
}

RotateBy::RotateBy(float duration, float degrees) : ActionInterval(duration), m_delta(degrees) {}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // The delta is not reduced here, so 720 makes two full turns.
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateBy* RotateBy::clone() const { return create(m_duration, m_delta); }

RotateBy* RotateBy::reverse() const { return create(m_duration, -m_delta); }

}  // namespace tw
