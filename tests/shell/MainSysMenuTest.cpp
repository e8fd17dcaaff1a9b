/*
 * Runs the start scene and the main menu in a headless engine and checks what the player sees,
 * hears and can reach from them. A test puts a scene on the director, taps items or presses keys,
 * runs frames or seconds, then reads the drawn pictures, the shown texts, the audio log and the
 * scene stack. The fixture puts settings and pictures in place before a scene is made, and its
 * helpers run a frame after their action so that the checks see the result. The play mode in
 * GameApplication is the state that items change outside the scenes.
 */
#include <gtest/gtest.h>

#include "Classes/shell/EnterStartScene.h"
#include "Classes/shell/GameApplication.h"
#include "Classes/shell/GameSettingsLayer.h"
#include "Classes/shell/MainSysMenu.h"
#include "Classes/shell/SoundEffectList.h"
#include "Classes/widgets/SettingKeys.h"
#include "device/SystemVibrate.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/ScopedSettingsFile.h"
#include "tests/support/ShellPictures.h"

namespace {

// The menu items are 100 x 40 points: anchored at (0, 0.5), so an item at (x, y) covers
// x..x+100 and y-20..y+20.
constexpr float kItemWidth = 100;

// Keeps the order of the log, so comparing the result with SoundEffectList::allEffects() checks
// order and repeats as well as names: one extra or swapped call makes the two vectors differ.
std::vector<std::string> effectCalls(const tw::HeadlessTestHarness& harness,
                                     tw::AudioRecord::Kind kind) {
    std::vector<std::string> files;
    for (const tw::AudioRecord& record : harness.audioLog()) {
        if (record.kind == kind) files.push_back(record.file);
    }
    return files;
}

// Looks at the direct children of the scene, not deeper. Gives nullptr for a null scene or when no
// child is a MainSysMenu, so tests can also use it to check that the menu is not there yet.
MainSysMenu* findMenu(tw::Scene* scene) {
    if (scene == nullptr) return nullptr;
    for (tw::Node* child : scene->getChildren()) {
        if (auto* menu = dynamic_cast<MainSysMenu*>(child)) return menu;
    }
    return nullptr;
}

// The same search through direct children as findMenu, for a type the caller picks; a null scene
// holds nothing.
template <class T>
bool sceneHolds(tw::Scene* scene) {
    if (scene == nullptr) return false;
    for (tw::Node* child : scene->getChildren()) {
        if (dynamic_cast<T*>(child) != nullptr) return true;
    }
    return false;
}

class MainSysMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ShellPictures::addAll(pictures);
        // Registered already: these tests send no request.
        tw::UserDefault::shared().setBoolForKey(SettingKeys::kDriverInfo, true);
    }

    // Opens the menu directly, without the start scene before it, and runs one more frame before
    // searching. The result can be nullptr, so a test that goes on to use it has to assert first.
    MainSysMenu* showMenu() {
        harness.runWithScene(MainSysMenu::scene());
        harness.frame();
        return findMenu(harness.director().getRunningScene());
    }

    // Taps the middle of an item: 50 is half of the 100-point width, and the items' centres go
    // down from y 245 in steps of 55. In the 480-point window index 0 gives (388, 245) and index 2
    // gives (388, 135).
    void tapItem(int index) {
        harness.tap(MainSysMenu::itemX(480, kItemWidth) + 50, 245 - 55 * index);
        harness.frame();
    }

    // Members are built in this order and destroyed in reverse, so the settings file and the
    // pictures are there before the harness and outlive it. Keep the harness last.
    tw::testing::ScopedSettingsFile settingsFile;
    tw::testing::TestPictures pictures;
    GameApplication app;
    tw::HeadlessTestHarness harness;
};

// A plain TEST, since the window size is given to the harness when it is built and each case needs
// another width.
TEST(MainSysMenuLayoutTest, ItemsStandAtTheRightEdgeForEachWindowWidth) {
    struct Case {
        float winWidth;
        float expectedX;  // for items 100 points wide
    };
    // The left edges are 338 and 578; the right edges stand 42 points from the window's edge at
    // width 480 and 122 points at width 800.
    for (const Case& c : {Case{480, 438 - kItemWidth}, Case{800, 678 - kItemWidth}}) {
        tw::testing::ScopedSettingsFile settingsFile;
        tw::UserDefault::shared().setBoolForKey(SettingKeys::kDriverInfo, true);
        tw::testing::TestPictures pictures;
        ShellPictures::addAll(pictures);
        tw::HeadlessTestHarness harness(tw::Size(c.winWidth, 320));
        harness.runWithScene(MainSysMenu::scene());
        harness.frame();
        MainSysMenu* menu = findMenu(harness.director().getRunningScene());
        ASSERT_NE(menu, nullptr);
        EXPECT_FLOAT_EQ(MainSysMenu::itemX(c.winWidth, kItemWidth), c.expectedX);
        const float ys[MainSysMenu::kItemCount] = {245, 190, 135, 80, 25};
        for (int i = 0; i < MainSysMenu::kItemCount; ++i) {
            tw::MenuItem* item = menu->getItem(i);
            EXPECT_FLOAT_EQ(item->getPositionX(), c.expectedX) << c.winWidth << " item " << i;
            EXPECT_FLOAT_EQ(item->getPositionY(), ys[i]) << c.winWidth << " item " << i;
            EXPECT_EQ(item->getAnchorPoint(), tw::Point(0, 0.5f));
        }
        const auto drawn = harness.drawnWithTexture("network_menu_icon.png");
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_FLOAT_EQ(drawn[0].destination.origin.x, c.expectedX);
        // The item's y is its middle, so the 40-point picture starts at 245 - 20 = 225.
        EXPECT_FLOAT_EQ(drawn[0].destination.origin.y, 225);
        const auto background = harness.drawnWithTexture("HelloWorld.png");
        ASSERT_EQ(background.size(), 1u);
        EXPECT_FLOAT_EQ(background[0].destination.size.width, c.winWidth);
    }
}

TEST_F(MainSysMenuTest, ShowsTheVersionOfTheApplication) {
    showMenu();
    // Asked for at run time, so a new version number needs no change here.
    const std::string version = SystemVibrate::getAppVersion();
    EXPECT_TRUE(harness.isTextShown("版本号:" + version));
}

// Goes frame by frame: the first draws the picture with no preload logged, the second asks for the
// whole list of effects, and after the third the menu's scene is running.
TEST_F(MainSysMenuTest, StartSceneShowsThePictureThenPreloadsEveryEffectAndOpensTheMenu) {
    harness.runWithScene(EnterStartScene::scene());  // draws the first frame
    EXPECT_TRUE(harness.isDrawn("startimage.png"));
    EXPECT_TRUE(effectCalls(harness, tw::AudioRecord::Kind::PreloadEffect).empty())
        << "the picture is on the screen before the sounds load";

    harness.frame();
    EXPECT_EQ(effectCalls(harness, tw::AudioRecord::Kind::PreloadEffect),
              SoundEffectList::allEffects());
    harness.frame();
    EXPECT_FALSE(harness.director().isTransitioning()) << "the menu comes without a transition";
    EXPECT_NE(findMenu(harness.director().getRunningScene()), nullptr);
    EXPECT_TRUE(harness.isDrawn("HelloWorld.png"));
    EXPECT_FALSE(harness.isDrawn("startimage.png"));
}

// Holds the loads back so that a whole second passes with the start scene waiting. The log must
// equal the list exactly, so asking again on each waiting frame would fail the test.
TEST_F(MainSysMenuTest, StartSceneWaitsForEffectsStillLoadingInTheBackground) {
    harness.backend().holdEffectLoads(true);
    harness.runWithScene(EnterStartScene::scene());
    harness.advance(1.0);
    EXPECT_EQ(findMenu(harness.director().getRunningScene()), nullptr);
    EXPECT_TRUE(harness.isDrawn("startimage.png")) << "the picture stays while sounds load";
    EXPECT_EQ(effectCalls(harness, tw::AudioRecord::Kind::PreloadEffect),
              SoundEffectList::allEffects())
        << "each effect is asked for once";

    harness.backend().holdEffectLoads(false);
    harness.frame();
    harness.frame();
    EXPECT_NE(findMenu(harness.director().getRunningScene()), nullptr);
    EXPECT_TRUE(harness.isDrawn("HelloWorld.png"));
}

// The start scene does not run here, so the unloading is shown to come with the end of the menu
// and not to depend on EnterStartScene.
TEST_F(MainSysMenuTest, DestroyingTheMenuUnloadsTheEffectsInOrder) {
    showMenu();
    harness.clearAudioLog();
    harness.director().replaceScene(tw::Scene::create(), false);
    harness.frame();
    harness.frame();
    EXPECT_EQ(effectCalls(harness, tw::AudioRecord::Kind::UnloadEffect),
              SoundEffectList::allEffects());
}

// The checks after 0.2 s and 0.3 s stand on either side of the quarter second. A stack of 2 means
// that the menu's scene stays below the settings scene.
TEST_F(MainSysMenuTest, SettingsItemPushesTheSettingsSceneMovingInForAQuarterSecond) {
    showMenu();
    tapItem(MainSysMenu::kSettingsItem);
    EXPECT_TRUE(harness.director().isTransitioning());
    harness.advance(0.2);
    EXPECT_TRUE(harness.director().isTransitioning());
    harness.advance(0.1);
    EXPECT_FALSE(harness.director().isTransitioning());
    EXPECT_TRUE(sceneHolds<GameSettingsLayer>(harness.director().getRunningScene()));
    EXPECT_EQ(harness.director().getSceneStackSize(), 2u);
}

TEST_F(MainSysMenuTest, NetworkGameSetsThePlayModeAndSaysItIsNotOpenYet) {
    showMenu();
    // Starts from the opposite value, so the check after the tap shows that the tap set it.
    app.isNetworkGame = false;
    tapItem(MainSysMenu::kNetworkItem);
    EXPECT_TRUE(app.isNetworkGame);
    EXPECT_TRUE(harness.isTextShown("网络游戏暂未开放"));
    harness.tap(240, 115);  // the dialog's one button
    harness.frame();
    EXPECT_FALSE(harness.isTextShown("网络游戏暂未开放"));
}

TEST_F(MainSysMenuTest, LocalGameSetsThePlayModeAndPushesTheInstalledScene) {
    tw::Scene* made = nullptr;
    // The function is installed for the class, not for one menu, and refers to the local `made`.
    // The nullptr at the end of the test takes it out again before that variable goes.
    MainSysMenu::setLocalGameScene([&] { return made = tw::Scene::create(); });
    showMenu();
    app.isNetworkGame = true;
    tapItem(MainSysMenu::kLocalItem);
    EXPECT_FALSE(app.isNetworkGame);
    harness.advance(0.3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(harness.director().getRunningScene(), made);
    EXPECT_EQ(harness.director().getSceneStackSize(), 2u);
    MainSysMenu::setLocalGameScene(nullptr);
}

// Needs no scene function to be installed, which is why the test above ends by setting nullptr.
// The stack stays at 1 because a message is shown and no scene is pushed.
TEST_F(MainSysMenuTest, LocalGameWithoutAnInstalledSceneSaysItIsNotOpenYet) {
    showMenu();
    tapItem(MainSysMenu::kLocalItem);
    EXPECT_TRUE(harness.isTextShown("本地游戏暂未开放"));
    EXPECT_EQ(harness.director().getSceneStackSize(), 1u);
}

TEST_F(MainSysMenuTest, ExitEndsTheProgram) {
    showMenu();
    tapItem(MainSysMenu::kExitItem);
    harness.frame();
    EXPECT_TRUE(harness.director().isEnded());
}

TEST_F(MainSysMenuTest, HistoryItemBelowThePlayItemsSaysWhenNoHistoryIsInstalled) {
    showMenu();
    tapItem(MainSysMenu::kHistoryItem);
    EXPECT_TRUE(harness.isTextShown("牌局回放暂未开放"));
    EXPECT_EQ(harness.director().getSceneStackSize(), 1u) << "no settings scene pushed";
}

// The keys go down the items as they stand on the screen, exit last, then round to the top.
TEST_F(MainSysMenuTest, KeysGoRoundTheItemsInTheirScreenOrderEndingWithExit) {
    MainSysMenu* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    app.isNetworkGame = false;
    // The key focus is asked of the tw::Menu that holds the items, so it is reached through the
    // parent of one of them.
    const auto* items = dynamic_cast<const tw::Menu*>(menu->getItem(0)->getParent());
    ASSERT_NE(items, nullptr);
    std::vector<const tw::MenuItem*> visited;
    for (int n = 0; n < MainSysMenu::kItemCount; ++n) {
        harness.pressKey(tw::KeyCode::Down);
        visited.push_back(items->keyFocusItem());
    }
    ASSERT_EQ(visited.size(), static_cast<std::size_t>(MainSysMenu::kItemCount));
    // Strictly falling y over five presses among five items means that each item was visited once,
    // from the top one down.
    for (std::size_t i = 1; i < visited.size(); ++i) {
        ASSERT_NE(visited[i], nullptr);
        EXPECT_LT(visited[i]->getPositionY(), visited[i - 1]->getPositionY()) << "step " << i;
    }
    EXPECT_EQ(visited.back(), menu->getItem(MainSysMenu::kExitItem));
    // The sixth press wraps round from exit to the network item. Return then acts on the focused
    // item as a tap would, which the play mode shows.
    harness.pressKey(tw::KeyCode::Down);
    EXPECT_EQ(items->keyFocusItem(), menu->getItem(MainSysMenu::kNetworkItem));
    harness.pressKey(tw::KeyCode::Return);
    EXPECT_TRUE(app.isNetworkGame);
}

}  // namespace
