#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/nodes/Animation.h"

namespace tw {

// Animations kept by name, so that a screen builds one once and runs it many times; a scene
// that ends may purge them with the cached textures.
class AnimationCache {
  public:
    static AnimationCache* getInstance();

    void addAnimation(Animation* animation, const std::string& name);
    // The animation of `name`, or none.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name) { m_animations.erase(name); }
    void purge() { m_animations.clear(); }
    std::size_t size() const { return m_animations.size(); }

  private:
    std::map<std::string, RefPtr<Animation>> m_animations;
};

}  // namespace tw
