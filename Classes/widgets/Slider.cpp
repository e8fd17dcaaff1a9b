/*
 * Keeps a knob position and a value in step, converting between them linearly with x = 0 at the
 * track's centre. SetValue() goes from value to position, while touches go through setValueByX()
 * from position to value; both end in notify(). A drag lives in m_bIsTracking, set when a touch
 * begins and cleared when it ends or leaves the area. Enable the slider and set its range before
 * the first SetValue().
 */
#include "Classes/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Create.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {

bool hasPicture(const tw::Sprite* sprite) {
    return sprite != nullptr && sprite->getTexture() != nullptr && !sprite->getTexture()->isEmpty();
}

// A node is seen only when it and all its ancestors are visible: a hidden settings panel must
// not let its sliders take touches.
bool isShown(const tw::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

Slider* Slider::SliderWithFiles(const std::string& trackFile, const std::string& knobFile,
                                Listener listener) {
    return tw::create<Slider>(&Slider::InitWithFiles, trackFile, knobFile, std::move(listener));
}

Slider* Slider::SliderWithSprites(tw::Sprite* track, tw::Sprite* knob, Listener listener) {
    return tw::create<Slider>(&Slider::InitWithSprites, track, knob, std::move(listener));
}

bool Slider::InitWithFiles(const std::string& trackFile, const std::string& knobFile,
                           Listener listener) {
    return InitWithSprites(tw::Sprite::create(trackFile), tw::Sprite::create(knobFile),
                           std::move(listener));
}

bool Slider::InitWithSprites(tw::Sprite* track, tw::Sprite* knob, Listener listener) {
    // Tested before any member is set or child added; the later code uses both sprites without
    // null checks.
    if (!hasPicture(track) || !hasPicture(knob)) return false;
    m_listener = std::move(listener);
    m_pTrack = track;
    m_pKnob = knob;
    m_pTrack->setPosition(0, 0);
    m_pKnob->setPosition(0, 0);
    addChild(m_pTrack);
    addChild(m_pKnob);
    m_fTrackWidth = m_pTrack->getContentSize().width;
    m_fTouchHeight = kTouchHeight;
    m_bIsEnabled = false;
    setTouchEnabled(true);
    return true;
}

void Slider::SetHorizontalPadding(float padding) {
    // Counts from the picture's width, so repeated calls do not add up: a 200-point track with
    // padding -10 gives 180.
    m_fTrackWidth = m_pTrack->getContentSize().width + 2 * padding;
}

float Slider::xForValue(float value) const {
    const float range = m_fMaxValue - m_fMinValue;
    // An empty range puts the knob at the left end instead of dividing by zero.
    const float fraction = range > 0 ? (value - m_fMinValue) / range : 0;
    // With range 0 to 100 and width 200, value 75 gives 0.75 * 200 - 100 = 50.
    return fraction * m_fTrackWidth - m_fTrackWidth / 2;
}

float Slider::valueForX(float x) const {
    if (m_fTrackWidth <= 0) return m_fMinValue;
    // The inverse of xForValue(): x = 50 gives 150 / 200 * 100 = 75.
    return (m_fTrackWidth / 2 + x) / m_fTrackWidth * (m_fMaxValue - m_fMinValue) + m_fMinValue;
}

void Slider::SetValue(float value) {
    // NaN would pass through the clamp and end up as the knob's position.
    if (!m_bIsEnabled || std::isnan(value)) return;
    // Sorted because std::clamp needs its lower bound not above the upper one.
    const float low = std::min(m_fMinValue, m_fMaxValue);
    const float high = std::max(m_fMinValue, m_fMaxValue);
    m_fValue = std::clamp(value, low, high);
    m_pKnob->setPositionX(xForValue(m_fValue));
    notify();
}

void Slider::setValueByX(float x) {
    const float half = m_fTrackWidth / 2;
    // The enabled flag is not checked here; touches are filtered in touchBegan().
    const float clamped = std::clamp(x, -half, half);
    m_pKnob->setPositionX(clamped);
    m_fValue = valueForX(clamped);
    notify();
}

void Slider::notify() {
    if (m_listener) m_listener(this);
}

bool Slider::containsPoint(const tw::Point& p) const {
    const tw::Rect area(-m_fTrackWidth / 2, -m_fTouchHeight / 2, m_fTrackWidth, m_fTouchHeight);
    return area.containsPoint(p);
}

bool Slider::knobTouched(const tw::Point& p) const {
    // Height is ignored, as touchBegan() has already tested the touch area.
    return std::fabs(p.x - m_pKnob->getPositionX()) < m_pKnob->getContentSize().width / 2;
}

tw::Point Slider::getTouchPoint(const tw::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

void Slider::registerWithTouchDispatcher() {
    tw::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                           true);
}

bool Slider::touchBegan(tw::Touch* touch) {
    // A refused touch stays available to other handlers.
    if (!isShown(this) || !m_bIsEnabled) return false;
    const tw::Point p = getTouchPoint(touch);
    if (!containsPoint(p)) return false;
    if (m_bEvaluateFirstTouch) {
        setValueByX(p.x);
        m_bIsTracking = true;
    } else {
        // A touch beside the knob is still claimed, but it moves nothing.
        m_bIsTracking = knobTouched(p);
    }
    return true;
}

void Slider::touchMoved(tw::Touch* touch) {
    if (!m_bIsTracking) return;
    const tw::Point p = getTouchPoint(touch);
    // Leaving the area ends the drag for good; coming back with the same touch does not resume it.
    // With outside tracking on, setValueByX() holds the knob at the track's end.
    if (!m_bTrackTouchOutside && !containsPoint(p)) {
        m_bIsTracking = false;
        return;
    }
    setValueByX(p.x);
}

void Slider::touchEnded(tw::Touch* /*touch*/) { m_bIsTracking = false; }

void Slider::touchCancelled(tw::Touch* /*touch*/) { m_bIsTracking = false; }
