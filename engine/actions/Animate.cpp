/*
 * Maps an interval's progress to a frame index and puts that frame on a sprite. Starting remembers
 * the frame on display, and stopping after a complete run can put it back. On a target that is not
 * a sprite the action only lets its time pass.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nodes/Sprite.h"

namespace tw {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* animate = new Animate(animation);
    animate->autorelease();
    return animate;
}

Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration()), m_animation(animation) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_shownFrame = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    m_originalFrame = sprite ? sprite->displayFrame() : nullptr;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) return;
    auto units = static_cast<long>(frames.size() * std::max(1u, m_animation->getLoops()));
    // With 4 frames and 2 loops there are 8 units: t = 0.6 gives unit 4, which is frame 0 of the
    // second loop. At t = 1 the result 8 is held to 7, so the last frame stays instead of wrapping
    // to the first.
    long unit = std::min(static_cast<long>(std::floor(t * static_cast<float>(units))), units - 1);
    int frame = static_cast<int>(unit % static_cast<long>(frames.size()));
    if (frame == m_shownFrame) return;
    m_shownFrame = frame;
    sprite->setDisplayFrame(frames[static_cast<std::size_t>(frame)].get());
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    // This must come before the base stop(), which clears m_target.
    if (sprite && m_originalFrame && m_animation->getRestoreOriginalFrame() && isDone()) {
        sprite->setDisplayFrame(m_originalFrame.get());
    }
    ActionInterval::stop();
}

Animate* Animate::clone() const { return create(m_animation.get()); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    const auto& forward = m_animation->getFrames();
    for (auto it = forward.rbegin(); it != forward.rend(); ++it) frames.push_back(it->get());
    Animation* backwards =
        Animation::create(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    // Animation::create() is not given the restore flag, so it is carried over separately.
    backwards->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(backwards);
}

}  // namespace tw
