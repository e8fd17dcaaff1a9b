/*
 * A coloured rectangle that takes part in touch handling as a targeted delegate. layerWithColor
 * makes it and turns touch on, registerWithTouchDispatcher enters it at kTouchPriority, and
 * touchBegan accepts a touch only inside rect().
 */
#include "Classes/shell/ForegroundColorLayer.h"

#include <new>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scenes/Director.h"

ForegroundColorLayer* ForegroundColorLayer::layerWithColor(const tw::Color4B& color, float width,
                                                           float height) {
    auto* layer = new (std::nothrow) ForegroundColorLayer();
    if (layer == nullptr) return nullptr;
    if (!layer->initWithColor(color, width, height)) {
        // The new object holds one reference of its own, so a failed init must release it here; on
        // success autorelease gives that reference up, and the caller has to add or retain the
        // layer.
        layer->release();
        return nullptr;
    }
    layer->setTouchEnabled(true);
    layer->autorelease();
    return layer;
}

tw::Rect ForegroundColorLayer::rect() const { return tw::Rect(getPosition(), getContentSize()); }

void ForegroundColorLayer::registerWithTouchDispatcher() {
    tw::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                           true);
}

bool ForegroundColorLayer::touchBegan(tw::Touch* touch) {
    // The rectangle is in the parent's coordinates, as is the position.
    const tw::Point world = touch->getLocation();
    const tw::Point local = getParent() != nullptr ? getParent()->convertToNodeSpace(world) : world;
    return rect().containsPoint(local);
}
