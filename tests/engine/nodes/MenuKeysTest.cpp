// A menu from the keyboard: Tab and the arrows move the focus over the enabled items, Return
// or Space presses the focused one (or else the default one), Escape presses the back item, and a
// dialog's modal menu keeps every key from the screen under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

    // Names of the items showing their pressed picture (the focus).
    std::string focus() const {
        const char* names[] = {"first", "second", "third", "back"};
        std::string shown;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->isSelected()) shown += names[i];
        }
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

}  // namespace
}  // namespace tw
