/*
 * Shares animations by name through one instance made on first use.
 */
#include "engine/nodes/AnimationCache.h"

namespace tw {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache cache;
    return &cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // A null leaves an existing entry alone; anything else replaces it.
    if (animation) m_animations[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = m_animations.find(name);
    return it == m_animations.end() ? nullptr : it->second.get();
}

}  // namespace tw
