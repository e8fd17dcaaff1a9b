/*
 * Builds the auto-play bar around a single image button and slides it by its own height. A press
 * is passed to the active game's sink, which does the switching, and online the button is disabled
 * for a short rest.
 */
#include "Classes/view/StusteeStatusLayer.h"

#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "Classes/widgets/GetScaleX.h"
#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"

StusteeStatusLayer* StusteeStatusLayer::node() {
    return tw::create<StusteeStatusLayer>(&StusteeStatusLayer::init);
}

bool StusteeStatusLayer::init() {
    m_item =
        tw::MenuItemImage::create("stustee_icon.png", "stustee_select.png",
                                  [this](tw::Ref* item) { changeStusteeStatusCallback(item); });
    m_item->setAnchorPoint(tw::Point{0, 0});
    m_item->setPosition(0, 0);
    m_item->setScaleX(GetScaleX());
    // The bar lies over the own hand while it is in view: the hand stays visible through it.
    m_item->setOpacity(kBarOpacity);
    tw::Menu* menu = tw::Menu::create({m_item});
    menu->setPosition(0, 0);
    addChild(menu, 2);
    const tw::Size size = m_item->getContentSize();
    // Only the width is scaled, as the button is stretched only horizontally. setHidden uses the
    // stored height as its slide distance.
    setContentSize(tw::Size{size.width * GetScaleX(), size.height});
    return true;
}

void StusteeStatusLayer::setHidden(bool hidden) {
    // Stops a slide still under way, so that two opposite moves do not compete for the position.
    stopAllActions();
    const tw::Point target = hidden ? tw::Point{0, 0} : tw::Point{0, -getContentSize().height};
    runAction(tw::MoveTo::create(kSlide, target));
}

void StusteeStatusLayer::changeStusteeStatusCallback(tw::Ref*) {
    TableCommandSink* sink = TableCommandSink::active();
    // Leaving before the button is disabled keeps it usable when no game is installed.
    if (!sink) return;
    if (TableAppFacts::isNetworkGame()) {
        m_item->setEnabled(false);
        tw::performSelector(this, kButtonRest, [this] { delayMenuItemIsEnabled(); });
    }
    sink->setStusteeStatusCallback();
}

void StusteeStatusLayer::delayMenuItemIsEnabled() { m_item->setEnabled(true); }
