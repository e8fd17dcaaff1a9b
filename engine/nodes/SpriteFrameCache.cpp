/*
 * Keeps frames in one shared table, where adding under a used name replaces the frame.
 */
#include "engine/nodes/SpriteFrameCache.h"

namespace tw {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // Sprites do not raise this count: setDisplayFrame() takes over the texture and rectangle, not
    // the frame.
    std::erase_if(m_frames,
                  [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

}  // namespace tw
