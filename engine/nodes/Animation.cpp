/*
 * Builds autoreleased animations and works out how long they run.
 */
#include "engine/nodes/Animation.h"

namespace tw {

Animation* Animation::create() { return create({}, 0); }

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops) {
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->m_delayPerUnit = delayPerUnit;
    animation->m_loops = loops;
    animation->autorelease();
    return animation;
}

// A null frame is skipped, so it adds nothing to the duration.
void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) m_frames.emplace_back(frame);
}

// Covers all loops: 4 frames at 0.25 s with 2 loops give 2 s; no frames or no loops give 0.
float Animation::getDuration() const {
    return static_cast<float>(m_frames.size()) * m_delayPerUnit * static_cast<float>(m_loops);
}

}  // namespace tw
