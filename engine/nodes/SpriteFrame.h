#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Geometry.h"
#include "engine/nodes/Texture2D.h"

namespace tw {

// A rectangle cut from a texture, in points: one tile of a sheet, one step of an animation.
class SpriteFrame : public Ref {
  public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    // The picture of `file` (through the texture cache), cut by `rect`.
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    SpriteFrame(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }

  private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
};

}  // namespace tw
