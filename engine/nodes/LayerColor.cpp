/*
 * Fills a layer's content rectangle with a single colour. Every create() ends in initWithColor(),
 * which splits the colour into the node's colour and opacity; draw() then uses the values passed
 * to it, not the stored ones.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/scenes/Director.h"

namespace tw {

// Starts with alpha 0, so setting a colour alone shows nothing until the opacity is raised too.
LayerColor* LayerColor::create() { return create(Color4B{0, 0, 0, 0}); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(RenderContext& context, const AffineTransform& toWorld, std::uint8_t opacity,
                      const Color3B& color) {
    // A fully transparent layer sends no command to the backend.
    if (!context.backend || opacity == 0) return;
    RectCommand rect;
    rect.size = getContentSize();
    rect.transform = toWorld;
    rect.color = Color4B{color.r, color.g, color.b, opacity};
    rect.clipped = context.clipped;
    rect.clip = context.clip;
    rect.zOrder = getZOrder();
    context.backend->drawRect(rect);
}

}  // namespace tw
