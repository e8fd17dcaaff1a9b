/*
 * Pairs a texture with a rectangle in an autoreleased object whose own reference keeps the texture
 * alive after the texture cache drops it.
 */
#include "engine/nodes/SpriteFrame.h"

#include "engine/nodes/TextureCache.h"

namespace tw {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    auto* frame = new SpriteFrame(texture, rect);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    return create(TextureCache::getInstance()->addImage(file), rect);
}

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect) : m_texture(texture), m_rect(rect) {}

}  // namespace tw
