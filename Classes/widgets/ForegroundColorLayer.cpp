/*
 * Creates a coloured layer that listens for touches and claims those starting within its
 * rectangle. The dispatcher asks touchBegan(), which converts the point to the parent's space and
 * tests it against rect().
 */
#include "Classes/widgets/ForegroundColorLayer.h"

#include "engine/core/Create.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scenes/Director.h"

ForegroundColorLayer* ForegroundColorLayer::layerWithColor(const tw::Color4B& color, float width,
                                                           float height) {
    auto* layer = tw::create<ForegroundColorLayer>(&ForegroundColorLayer::initWithColor, color,
                                                   width, height);
    if (layer != nullptr) layer->setTouchEnabled(true);
    return layer;
}

// Scale and anchor are left out, so the rectangle fits an unscaled layer placed by its lower left
// corner.
tw::Rect ForegroundColorLayer::rect() const { return tw::Rect(getPosition(), getContentSize()); }

void ForegroundColorLayer::registerWithTouchDispatcher() {
    tw::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                           true);
}

bool ForegroundColorLayer::touchBegan(tw::Touch* touch) {
    // The rectangle is in the parent's coordinates, as is the position.
    const tw::Point world = touch->getLocation();
    // Without a parent, world coordinates serve directly.
    const tw::Point local = getParent() != nullptr ? getParent()->convertToNodeSpace(world) : world;
    return rect().containsPoint(local);
}
