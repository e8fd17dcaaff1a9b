/*
 * Drives a menu with simulated touches and checks presses and drawn pictures. The fixture puts one
 * 40 x 20 point item at (100, 100) in a menu moved to the origin, so touch coordinates and item
 * coordinates are the same. Callbacks raise a counter, which shows whether a touch got through.
 * Veil stands in for a dialog that claims touches before the menu under it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/TestPictures.h"

namespace tw {
namespace {

// A modal veil at -129 that hands touches to its own menu first, as alert dialogs do.
class Veil : public LayerColor {
  public:
    bool touchBegan(Touch* touch) override {
        // Without a menu this stays false, so the release is not forwarded either.
        menuTook = menu && menu->touchBegan(touch);
        // The touch is claimed even when the veil's own menu refuses it, which keeps it from the
        // menu below.
        return true;
    }
    void touchEnded(Touch* touch) override {
        if (menuTook) menu->touchEnded(touch);
        // Cleared on each release, so a later touch that the menu refuses is not handed to it by
        // mistake.
        menuTook = false;
    }
    Menu* menu = nullptr;
    bool menuTook = false;
};

class MenuBehaviour : public ::testing::Test {
  protected:
    void SetUp() override {
        pictures.add("ok.png", 80, 40);  // 40 x 20 points
        pictures.add("ok_down.png", 80, 40);
        pictures.add("ok_off.png", 80, 40);
        scene = Scene::create();
        item = MenuItemImage::create("ok.png", "ok_down.png", "ok_off.png", [this](Ref* sender) {
            EXPECT_EQ(sender, item);
            ++presses;
        });
        // With the anchor at the lower left, the item covers x 100 to 140 and y 100 to 120.
        item->setAnchorPoint(Point(0, 0));
        item->setPosition(Point(100, 100));
        menu = Menu::create({item});
        menu->setPosition(Point(0, 0));
        scene->addChild(menu);
        harness.runWithScene(scene);
    }
    testing::TestPictures pictures;
    HeadlessTestHarness harness;
    Scene* scene = nullptr;
    MenuItemImage* item = nullptr;
    Menu* menu = nullptr;
    int presses = 0;
};

TEST_F(MenuBehaviour, ANewMenuStandsAtTheWindowCentreWithMenuPriority) {
    Menu* fresh = Menu::create();
    EXPECT_EQ(fresh->getPosition(), Point(240, 160));
    EXPECT_EQ(fresh->getTouchPriority(), Menu::kHandlerPriority);
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
}

struct PressCase {
    const char* name;
    Point down;
    Point up;
    int presses;
};

// Both ends of the touch must lie in the item. The far corner (100 + 40, 100 + 20) = (140, 120)
// still counts as inside.
TEST_F(MenuBehaviour, AnItemActsOnReleaseInsideOnly) {
    const PressCase cases[] = {
        {"inside", Point(110, 110), Point(120, 115), 1},
        {"released outside", Point(110, 110), Point(200, 200), 0},
        {"begun outside", Point(90, 110), Point(110, 110), 0},
        {"on the far edge", Point(140, 120), Point(140, 120), 1},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        presses = 0;
        harness.touchDown(c.down.x, c.down.y);
        harness.touchMove(c.up.x, c.up.y);
        harness.touchUp(c.up.x, c.up.y);
        EXPECT_EQ(presses, c.presses);
    }
}

TEST_F(MenuBehaviour, PressedItemShowsItsSelectedPicture) {
    harness.touchDown(110, 110);
    harness.frame();
    EXPECT_TRUE(harness.isDrawn("ok_down.png"));
    EXPECT_FALSE(harness.isDrawn("ok.png"));
    harness.touchUp(110, 110);
    harness.frame();
    EXPECT_TRUE(harness.isDrawn("ok.png"));
}

TEST_F(MenuBehaviour, DisabledItemShowsItsDisabledPictureAndDoesNothing) {
    item->setEnabled(false);
    harness.tap(110, 110);
    harness.frame();
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(harness.isDrawn("ok_off.png"));
    item->setEnabled(true);
    // The count was not reset, so a total of 1 also proves that the tap on the disabled item added
    // nothing.
    harness.tap(110, 110);
    EXPECT_EQ(presses, 1);
}

TEST_F(MenuBehaviour, AModalVeilAboveTheMenuTakesEveryTouch) {
    auto* veil = new Veil();
    veil->autorelease();
    veil->initWithColor(Color4B{0, 0, 0, 125}, 480, 320);
    veil->setTouchPriority(-129);
    veil->setTouchEnabled(true);
    int veilPresses = 0;
    auto* ok = MenuItemImage::create("ok.png", "ok_down.png", [&](Ref*) { ++veilPresses; });
    ok->setAnchorPoint(Point(0, 0));
    ok->setPosition(Point(300, 50));
    veil->menu = Menu::create({ok});
    veil->menu->setPosition(Point(0, 0));
    veil->addChild(veil->menu);
    scene->addChild(veil, 100);
    harness.tap(110, 110);  // the menu below
    EXPECT_EQ(presses, 0);
    harness.tap(310, 60);  // the veil's own button
    // Exactly one press: the button answers through the veil's forwarding and is not pressed a
    // second time.
    EXPECT_EQ(veilPresses, 1);
    veil->removeFromParentAndCleanup(false);
    harness.tap(110, 110);
    EXPECT_EQ(presses, 1);
}

// The menu is still handling the release when its item takes it out of the scene, so it must
// survive until that call returns.
TEST_F(MenuBehaviour, AnItemMayRemoveItsWholeMenuFromItsCallback) {
    item->setCallback([this](Ref*) { menu->removeFromParent(); });
    harness.tap(110, 110);
    harness.frame();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(harness.isDrawn("ok.png"));
}

}  // namespace
}  // namespace tw
