/*
 * Sets a node's opacity by linear interpolation on the 0 to 255 scale. One action fades from
 * whatever opacity the node has at the start, while the other two use fixed ends and reverse into
 * each other.
 */
#include "engine/actions/Fade.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace tw {

namespace {
std::uint8_t lerpOpacity(float from, float to, float t) {
    // Rounds to the nearest step: halfway from 0 to 255 is 127.5, which gives 128.
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}
}  // namespace

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* action = new FadeTo(duration, opacity);
    action->autorelease();
    return action;
}

FadeTo::FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), m_end(opacity) {}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so a restarted action or a clone fades from the
    // opacity current at that time.
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(lerpOpacity(m_start, m_end, t));
}

FadeTo* FadeTo::clone() const { return create(m_duration, m_end); }

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn(duration);
    action->autorelease();
    return action;
}

// Begins from 0 whatever the node's opacity was, so an opaque node turns transparent at the first
// early update.
void FadeIn::update(float t) {
    if (m_target) m_target->setOpacity(lerpOpacity(0, 255, t));
}

FadeIn* FadeIn::clone() const { return create(m_duration); }

FiniteTimeAction* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut(duration);
    action->autorelease();
    return action;
}

void FadeOut::update(float t) {
    if (m_target) m_target->setOpacity(lerpOpacity(255, 0, t));
}

FadeOut* FadeOut::clone() const { return create(m_duration); }

FiniteTimeAction* FadeOut::reverse() const { return FadeIn::create(m_duration); }

}  // namespace tw
