/*
 * Changes a node in one go: its visibility, its place under its parent or its position. Each
 * create() passes a new object through made(), each execute() does nothing without a target, and
 * Show and Hide reverse into each other.
 */
#include "engine/actions/InstantActions.h"

#include "engine/nodes/Node.h"

namespace tw {

namespace {
// Leaves the new object to autorelease, so a caller that wants to keep the action must retain it.
template <class T>
T* made(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

Show* Show::create() { return made(new Show()); }

void Show::execute() {
    if (m_target) m_target->setVisible(true);
}

Show* Show::clone() const { return create(); }

FiniteTimeAction* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return made(new Hide()); }

void Hide::execute() {
    if (m_target) m_target->setVisible(false);
}

Hide* Hide::clone() const { return create(); }

FiniteTimeAction* Hide::reverse() const { return Show::create(); }

RemoveSelf* RemoveSelf::create() { return made(new RemoveSelf()); }

void RemoveSelf::execute() {
    if (m_target) m_target->removeFromParentAndCleanup(true);
}

RemoveSelf* RemoveSelf::clone() const { return create(); }

Place* Place::create(const Point& position) { return made(new Place(position)); }

void Place::execute() {
    if (m_target) m_target->setPosition(m_position);
}

Place* Place::clone() const { return create(m_position); }

}  // namespace tw
