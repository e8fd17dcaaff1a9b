#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/Texture2D.h"

namespace tw {

// A node that draws a rectangle of a texture. Its content size is the rectangle's size in
// points; its anchor is the centre. A sprite of a missing picture has size zero and draws
// nothing.
class Sprite : public Node {
  public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    Sprite();

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return m_textureRect; }
    void setDisplayFrame(SpriteFrame* frame);
    // A frame of the sprite's current texture and rectangle.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    void draw(RenderContext& context, const AffineTransform& toWorld, std::uint8_t opacity,
              const Color3B& color) override;

  protected:
    // Text a recording backend shows for this sprite's quad (labels).
    virtual const std::string& describedText() const;

  private:
    RefPtr<Texture2D> m_texture;
    Rect m_textureRect;
    bool m_flipX = false;
    bool m_flipY = false;
};

}  // namespace tw
