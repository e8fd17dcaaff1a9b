/*
 * Fills a scene with shared pictures and layers, placing each node from the window size and adding
 * it as a child. The scene becomes the parent in both functions. addPlayLayers also returns
 * handles through which the caller drives the layers later, and the table handle must be tested
 * before use.
 */
#include "Classes/scenes/TableScreen.h"

#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/StusteeStatusLayer.h"
#include "Classes/view/TimerBackLayer.h"
#include "Classes/widgets/GetScaleX.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace TableScreen {

void addBackdrop(tw::Node& scene, int titleBarZ) {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    tw::Sprite* background = tw::Sprite::create("gamepartial-background.png");
    background->setScaleX(GetScaleX());
    background->setPosition(win.width / 2, win.height / 2);
    scene.addChild(background, -1);
    tw::Sprite* titleBar = tw::Sprite::create("selectpart_icon.png");
    titleBar->setAnchorPoint(tw::Point{0.5f, 1});
    titleBar->setPosition(win.width / 2, win.height);
    scene.addChild(titleBar, titleBarZ);
}

PlayLayers addPlayLayers(tw::Node& scene) {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    PlayLayers layers;
    layers.table = tw::RefPtr<SparrowCardLayer>(SparrowCardLayer::cardLayer());
    if (layers.table) scene.addChild(layers.table.get(), 4);
    layers.clock = tw::RefPtr<TimerBackLayer>(TimerBackLayer::node());
    layers.clock->setPosition(win.width / 2, 180);
    layers.clock->setVisible(false);
    scene.addChild(layers.clock.get(), 4);
    layers.trustee = tw::RefPtr<StusteeStatusLayer>(StusteeStatusLayer::node());
    layers.trustee->setAnchorPoint(tw::Point{0, 0});
    // With a bottom-left anchor, y = -height puts the overlay's top edge at 0, just below the
    // window: a height of 120 gives y = -120.
    layers.trustee->setPosition(0, -layers.trustee->getContentSize().height);
    scene.addChild(layers.trustee.get(), 10);
    return layers;
}

}  // namespace TableScreen
