/*
 * Moves a node along a straight line by setting start plus delta times t on each update. MoveTo
 * reuses that update and only works out its delta anew on each start.
 */
#include "engine/actions/MoveTo.h"

#include "engine/nodes/Node.h"

namespace tw {

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* action = new MoveBy(duration, delta);
    action->autorelease();
    return action;
}

MoveBy::MoveBy(float duration, const Point& delta) : ActionInterval(duration), m_delta(delta) {}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }

MoveBy* MoveBy::reverse() const { return create(m_duration, Point(-m_delta.x, -m_delta.y)); }

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* action = new MoveTo(duration, position);
    action->autorelease();
    return action;
}

MoveTo::MoveTo(float duration, const Point& position)
    : MoveBy(duration, Point()), m_end(position) {}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Measured from where the target stands now: with the end at (100, 50) and the target at (40,
    // 50) the delta is (60, 0), and t = 0.5 gives (70, 50).
    m_delta = m_end - target->getPosition();
}

MoveTo* MoveTo::clone() const { return create(m_duration, m_end); }

}  // namespace tw
