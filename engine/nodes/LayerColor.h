#pragma once

#include "engine/nodes/Layer.h"

namespace tw {

// A layer filled with one colour, its alpha the layer's opacity (a veil or a dimming layer).
// Without a size it covers the window.
class LayerColor : public Layer {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool initWithColor(const Color4B& color, float width, float height);
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

    void draw(RenderContext& context, const AffineTransform& toWorld, std::uint8_t opacity,
              const Color3B& color) override;
};

}  // namespace tw
