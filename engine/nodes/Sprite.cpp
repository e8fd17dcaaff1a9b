/*
 * Cuts a rectangle out of a texture and hands it to the backend as one quad. The factories build
 * on the plain create(), which leaves the sprite without a texture until setTexture() and
 * setTextureRect() fill it in. The rectangle is kept in points and sets the content size; draw()
 * turns it into pixels only while filling the command.
 */
#include "engine/nodes/Sprite.h"

#include "engine/nodes/TextureCache.h"

namespace tw {

namespace {
const std::string kNoText;
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::getInstance()->addImage(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(file), rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // A null texture gives a zero rectangle, so callers still get a sprite, one that draw() skips.
    Rect whole(Point(), texture ? texture->getContentSize() : Size());
    return createWithTexture(texture, whole);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    sprite->setTextureRect(rect);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setDisplayFrame(frame);
    return sprite;
}

Sprite::Sprite() { setAnchorPoint(Point(0.5f, 0.5f)); }

void Sprite::setTexture(Texture2D* texture) { m_texture = texture; }

void Sprite::setTextureRect(const Rect& rect) {
    m_textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    // A null frame leaves the present picture in place instead of clearing it.
    if (!frame) return;
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::create(m_texture.get(), m_textureRect);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares texture and rectangle, not the frame pointer, because the sprite keeps no frame and
    // displayFrame() makes a new one per call.
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_textureRect;
}

const std::string& Sprite::describedText() const { return kNoText; }

void Sprite::draw(RenderContext& context, const AffineTransform& toWorld, std::uint8_t opacity,
                  const Color3B& color) {
    if (!context.backend || !m_texture || m_texture->isEmpty()) return;
    if (m_textureRect.size.width <= 0 || m_textureRect.size.height <= 0) return;
    const float density = Texture2D::kPixelsPerPoint;
    QuadCommand quad;
    quad.texture = m_texture->handle();
    // The source is in pixels while quad.size stays in points: at density 2, a 30 x 40 rectangle
    // at (10, 20) reads 60 x 80 pixels from (20, 40).
    quad.sourcePixels =
        Rect(m_textureRect.origin.x * density, m_textureRect.origin.y * density,
             m_textureRect.size.width * density, m_textureRect.size.height * density);
    quad.size = getContentSize();
    quad.transform = toWorld;
    quad.color = Color4B{color.r, color.g, color.b, opacity};
    quad.clipped = context.clipped;
    quad.clip = context.clip;
    quad.flipX = m_flipX;
    quad.flipY = m_flipY;
    quad.zOrder = getZOrder();
    quad.textureName = m_texture->name();
    quad.text = describedText();
    context.backend->drawQuad(quad);
}

}  // namespace tw
