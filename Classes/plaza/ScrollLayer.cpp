/*
 * Makes a window-sized page with alpha 0, so only its children show, and forwards a tap together
 * with the page itself; without a delegate the tap is dropped.
 */
#include "Classes/plaza/ScrollLayer.h"

#include "Classes/plaza/ScrollLayerDelegate.h"
#include "engine/core/Create.h"
#include "engine/scenes/Director.h"

ScrollLayer* ScrollLayer::node() { return tw::create<ScrollLayer>(&ScrollLayer::init); }

bool ScrollLayer::init() {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    return initWithColor(tw::Color4B{0, 0, 0, 0}, win.width, win.height);
}

void ScrollLayer::touchBeganAt(const tw::Point& point) {
    if (m_pDelegate) m_pDelegate->scrollLayerTouchBeganPoint(this, point);
}
