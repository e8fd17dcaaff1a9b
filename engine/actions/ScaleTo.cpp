/*
 * Scales a node from the factors it has at the start to its end factors, each axis on its own.
 * ScaleBy reuses this update and only sets new end factors on each start.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/nodes/Node.h"

namespace tw {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : ActionInterval(duration), m_endX(scaleX), m_endY(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

ScaleTo* ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }

ScaleTo* ScaleTo::reverse() const { return create(m_duration, m_startX, m_startY); }

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleBy::ScaleBy(float duration, float scaleX, float scaleY)
    : ScaleTo(duration, scaleX, scaleY), m_byX(scaleX), m_byY(scaleY) {}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base call, which reads the start factors: a target at 2 with a factor of 1.5
    // ends at 3.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

// Passes on the factors and not m_endX and m_endY, which after a start hold the end for one
// particular target.
ScaleBy* ScaleBy::clone() const { return create(m_duration, m_byX, m_byY); }

ScaleBy* ScaleBy::reverse() const {
    // The inverse undoes the scaling, as 2 becomes 0.5; a factor of 0 has none and stays 0.
    return create(m_duration, m_byX != 0 ? 1 / m_byX : 0, m_byY != 0 ? 1 / m_byY : 0);
}

}  // namespace tw
