// A menu from the keyboard: Tab and the arrows move the focus over the enabled items, Return
// or Space presses the focused one (or else the default one), Escape presses the back item, and a
// dialog's modal menu keeps every key from the screen under it. The focus shows as a mark
// framing the item, never as the item's pressed look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/KeyFocusMark.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/TestPictures.h"

namespace tw {
namespace {

class MenuKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        pictures.add("item.png", 80, 40);
        pictures.add("item_down.png", 80, 40);
        pictures.add(KeyFocusMark::kCornerPicture, 16, 16);  // 8 points
        scene = Scene::create();
        menu = Menu::create();
        for (const char* name : {"first", "second", "third", "back"}) {
            auto* item = MenuItemImage::create("item.png", "item_down.png",
                                               [this, name](Ref*) { pressed.push_back(name); });
            menu->addChild(item);
            items.push_back(item);
        }
        menu->alignItemsVertically();
        scene->addChild(menu);
        harness.runWithScene(scene);
    }

    // Names of the items wearing the focus mark; the menu's focus must agree, and no item
    // may look pressed merely for having the focus.
    std::string focus() const {
        const char* names[] = {"first", "second", "third", "back"};
        std::string shown;
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (Node* child : items[i]->getChildren()) {
                if (dynamic_cast<KeyFocusMark*>(child) && child->isVisible()) shown += names[i];
            }
            EXPECT_FALSE(items[i]->isSelected()) << names[i] << " looks pressed";
        }
        EXPECT_EQ(menu->keyFocusItem() != nullptr, !shown.empty());
        return shown;
    }

    testing::TestPictures pictures;
    HeadlessTestHarness harness;
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    std::vector<MenuItemImage*> items;
    std::vector<std::string> pressed;
};

TEST_F(MenuKeys, TabAndArrowsMoveTheFocusOverEnabledItemsAndReturnPresses) {
    menu->setKeyboardEnabled(true, items[3]);
    items[1]->setEnabled(false);
    struct Step {
        KeyCode code;
        bool shift;
        const char* focus;
    };
    const Step steps[] = {
        {KeyCode::Tab, false, "first"},  {KeyCode::Tab, false, "third"},
        {KeyCode::Down, false, "back"},  {KeyCode::Right, false, "first"},
        {KeyCode::Tab, true, "back"},    {KeyCode::Up, false, "third"},
        {KeyCode::Left, false, "first"},
    };
    for (const Step& step : steps) {
        harness.pressKey(step.code, step.shift);
        EXPECT_EQ(focus(), step.focus) << nameOfKey(KeyEvent{step.code, step.shift});
    }
    EXPECT_TRUE(pressed.empty());
    harness.pressKey(KeyCode::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"first"});
    EXPECT_EQ(focus(), "") << "pressing ends the focus";
    harness.pressKey(KeyCode::Down);
    harness.pressKey(KeyCode::Space);
    harness.pressKey(KeyCode::Escape);
    EXPECT_EQ(pressed, (std::vector<std::string>{"first", "first", "back"}));
}

TEST_F(MenuKeys, AMenuWithoutKeysOrNotShownLeavesThemAlone) {
    harness.pressKey(KeyCode::Tab);
    EXPECT_EQ(focus(), "") << "keyboard not enabled";
    menu->setKeyboardEnabled(true);
    menu->setVisible(false);
    harness.pressKey(KeyCode::Tab);
    harness.pressKey(KeyCode::Return);
    EXPECT_EQ(focus(), "");
    menu->setVisible(true);
    menu->setEnabled(false);
    harness.pressKey(KeyCode::Tab);
    EXPECT_EQ(focus(), "");
    menu->setEnabled(true);
    harness.pressKey(KeyCode::Return);
    harness.pressKey(KeyCode::Escape);
    EXPECT_TRUE(pressed.empty()) << "no focus and no back item: nothing pressed";
    menu->setDefaultKeyItem(items[2]);
    harness.pressKey(KeyCode::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"third"}) << "without a focus: the default item";
    menu->removeFromParent();
    harness.pressKey(KeyCode::Tab);
    EXPECT_EQ(harness.director().getKeyDispatcher()->delegateCount(), 0u);
}

TEST_F(MenuKeys, ADialogMenuGoesFirstAndKeepsEveryKey) {
    menu->setKeyboardEnabled(true);
    Menu* dialog = Menu::create();
    auto* ok = MenuItemImage::create("item.png", "item_down.png",
                                     [this](Ref*) { pressed.push_back("ok"); });
    dialog->addChild(ok);
    dialog->setKeyPriority(-129);
    dialog->setKeyboardEnabled(true, ok, true);
    scene->addChild(dialog);
    harness.frame();
    harness.pressKey(KeyCode::Tab);
    harness.pressKey(KeyCode::T);
    EXPECT_EQ(focus(), "") << "the menu under the dialog saw nothing";
    harness.pressKey(KeyCode::Escape);
    EXPECT_EQ(pressed, std::vector<std::string>{"ok"});
    dialog->removeFromParent();
    harness.pressKey(KeyCode::Tab);
    EXPECT_EQ(focus(), "first");
}

// The four mirrored corners, drawn, span the item's box grown by the outset on every side,
// each with its outer corner outward; a small item gets smaller corners.
TEST_F(MenuKeys, TheMarkFramesTheFocusedItemJustOutsideItsEdges) {
    pictures.add("box.png", 12, 12);
    auto* box = MenuItemImage::create("box.png", "box.png");
    box->setPosition(Point(0, -120));
    menu->addChild(box);
    menu->setKeyboardEnabled(true);
    struct Case {
        std::size_t tabs;
        MenuItem* item;
        float corner;  // points
    };
    // Corners of 8 points: whole on an 80 x 40 item, cut to 40 % of 12 points on a 6-point box.
    const Case cases[] = {{1, items[0], 8}, {4, box, 12 * KeyFocusMark::kMaxCornerShare}};
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.tabs; ++i) harness.pressKey(KeyCode::Tab);
        ASSERT_EQ(menu->keyFocusItem(), c.item);
        const Rect item(c.item->getParent()->convertToWorldSpace(c.item->rect().origin),
                        c.item->rect().size);
        const std::vector<DrawRecord> corners =
            harness.drawnWithTexture(KeyFocusMark::kCornerPicture);
        ASSERT_EQ(corners.size(), 4u);
        float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
        for (const DrawRecord& corner : corners) {
            const Rect r = corner.destination;
            EXPECT_NEAR(r.size.width, c.corner, 0.01f);
            const bool onRight = r.origin.x > item.origin.x + item.size.width / 2;
            const bool onTop = r.origin.y > item.origin.y + item.size.height / 2;
            EXPECT_EQ(corner.flipX, onRight) << "mirrored to face outward";
            EXPECT_EQ(corner.flipY, !onTop) << "mirrored to face outward";
            left = std::min(left, r.origin.x);
            bottom = std::min(bottom, r.origin.y);
            right = std::max(right, r.origin.x + r.size.width);
            top = std::max(top, r.origin.y + r.size.height);
        }
        const float out = KeyFocusMark::kOutset;
        EXPECT_NEAR(left, item.origin.x - out, 0.01f);
        EXPECT_NEAR(bottom, item.origin.y - out, 0.01f);
        EXPECT_NEAR(right, item.origin.x + item.size.width + out, 0.01f);
        EXPECT_NEAR(top, item.origin.y + item.size.height + out, 0.01f);
    }
}

}  // namespace
}  // namespace tw
