/*
 * Remembers where a touch began to tell taps from drags, and keeps the keyboard's lift in
 * m_fShift, so that hiding takes back the amount that showing added. Without a tracked node no tap
 * is reported and nothing is lifted, though touches are still claimed.
 */
#include "Classes/plaza/KeyboardNotificationLayer.h"

#include <cmath>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scenes/Director.h"

bool KeyboardNotificationLayer::init() {
    setTouchEnabled(true);
    return true;
}

tw::Rect KeyboardNotificationLayer::getRect(tw::Node* node) const {
    // A null node gives an empty rectangle at the layer's position.
    return tw::Rect(getPosition(), node ? node->getContentSize() : tw::Size());
}

void KeyboardNotificationLayer::registerWithTouchDispatcher() {
    tw::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

bool KeyboardNotificationLayer::touchBegan(tw::Touch* touch) {
    m_beginPos = touch->getLocation();
    return true;
}

void KeyboardNotificationLayer::touchEnded(tw::Touch* touch) {
    if (!m_pTrackNode) return;
    const tw::Point end = touch->getLocation();
    // The axes are tested apart: 4 right and 4 up is still a tap, 6 right is not.
    if (std::fabs(end.x - m_beginPos.x) > kTapSlop || std::fabs(end.y - m_beginPos.y) > kTapSlop) {
        m_beginPos = tw::Point(-1, -1);
        return;
    }
    onClickTrackNode(getRect(m_pTrackNode).containsPoint(end));
}

// The keyboard covers the field: lift the children so the field's bottom meets its top. The
// shift is kept, so showing the keyboard again does not lift them further.
void KeyboardNotificationLayer::textFieldKeyboardWillShow(tw::TextField*,
                                                          const tw::Rect& keyboard) {
    if (!m_pTrackNode || m_fShift != 0) return;
    const tw::Rect rect = getRect(m_pTrackNode);
    if (!keyboard.intersectsRect(rect)) return;
    // A keyboard top of 260 and a field bottom of 100 give a shift of 160.
    m_fShift = keyboard.getMaxY() - rect.getMinY();
    moveChildren(m_fShift);
}

void KeyboardNotificationLayer::textFieldKeyboardWillHide(tw::TextField*, const tw::Rect&) {
    // A zero shift means nothing was lifted, so there is nothing to take back.
    if (m_fShift == 0) return;
    moveChildren(-m_fShift);
    m_fShift = 0;
}

void KeyboardNotificationLayer::moveChildren(float dy) {
    for (tw::Node* child : getChildren()) {
        child->setPosition(child->getPositionX(), child->getPositionY() + dy);
    }
}
