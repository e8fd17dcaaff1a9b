#pragma once

#include <map>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/nodes/SpriteFrame.h"

namespace tw {

// Sprite frames kept by name (a tile's face, a claim button's state), shared by the screens
// that show them.
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame of `name`, or none.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }
    // Drops frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames() { m_frames.clear(); }
    std::size_t size() const { return m_frames.size(); }

  private:
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
};

}  // namespace tw
