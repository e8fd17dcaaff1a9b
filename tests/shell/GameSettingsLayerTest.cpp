/*
 * Checks the settings scene: what it draws, where its buttons sit, and what logout and back do to
 * the stored settings and the scene stack. The fixture pushes the scene on top of an empty root
 * scene and works it by taps at fixed points, which depend on the button places given above the
 * fixture. Results are read from the shared UserDefault, from the texts and pictures shown, and
 * from the running scene. The last test builds its own harness to get a wider window.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Classes/shell/GameApplication.h"
#include "Classes/shell/GameSettingsLayer.h"
#include "Classes/widgets/AlertView.h"
#include "Classes/widgets/SettingKeys.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedSettingsFile.h"
#include "tests/support/ShellPictures.h"

namespace {

// Back and logout are 60 x 30 points, hanging from y = H - 7 at x = 10 and x = W - 70.
class GameSettingsLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ShellPictures::addAll(pictures);
        // The root scene has to run first, so that the back button has something to return to.
        root = tw::Scene::create();
        harness.runWithScene(root);
        harness.frame();
        harness.director().pushScene(GameSettingsLayer::scene(), false);
        harness.frame();
    }

    // Fills in all four account settings that logout clears, with values that differ from the
    // cleared ones.
    void storeAccount() {
        tw::UserDefault& settings = tw::UserDefault::shared();
        settings.setStringForKey(SettingKeys::kUsername, "alice");
        settings.setStringForKey(SettingKeys::kPassword, "e14fcd72fc01736928c70c08a0328de5");
        settings.setBoolForKey(SettingKeys::kIsAutoLogin, true);
        settings.setBoolForKey(SettingKeys::kIsForgetPass, true);
    }

    tw::testing::ScopedSettingsFile settingsFile;
    tw::testing::TestPictures pictures;
    tw::HeadlessTestHarness harness;
    // Kept for comparing with the running scene after the back button.
    tw::Scene* root = nullptr;
};

TEST_F(GameSettingsLayerTest, ShowsTitleButtonsAndThePanel) {
    EXPECT_TRUE(harness.isTextShown("游戏设置"));
    EXPECT_TRUE(harness.isDrawn("register_back.png"));
    EXPECT_TRUE(harness.isDrawn("backmeun_icon.png"));
    EXPECT_TRUE(harness.isDrawn("logout_icon.png"));
    EXPECT_TRUE(harness.isDrawn("mintrack_icon.png"));
    EXPECT_FALSE(harness.isDrawn("settings_back.png")) << "the panel of the scene has no frame";
}

TEST_F(GameSettingsLayerTest, LogoutForgetsTheAccountAndSaysSo) {
    storeAccount();
    tw::testing::LogCapture log;
    // In a window of 480 x 320 the logout button covers x from 410 to 470 and y from 283 to 313,
    // so this point is inside it.
    harness.tap(450, 300);
    harness.frame();
    const tw::UserDefault& settings = tw::UserDefault::shared();
    // The fallbacks here and below differ from the expected values, so a key that is simply absent
    // would fail; logout has to store the cleared values.
    EXPECT_EQ(settings.getStringForKey(SettingKeys::kUsername, "x"), "");
    EXPECT_EQ(settings.getStringForKey(SettingKeys::kPassword, "x"), "");
    EXPECT_FALSE(settings.getBoolForKey(SettingKeys::kIsAutoLogin, true));
    EXPECT_FALSE(settings.getBoolForKey(SettingKeys::kIsForgetPass, true));
    EXPECT_TRUE(harness.isTextShown("提示"));
    EXPECT_TRUE(harness.isTextShown("用户信息已经被清空!"));
    EXPECT_FALSE(log.contains("e14fcd72fc01736928c70c08a0328de5")) << "the digest is never logged";
}

TEST_F(GameSettingsLayerTest, AfterLogoutTheNextStartHasNoAccount) {
    storeAccount();
    {
        // Loads the account before the tap, so it holds copies that logout could have changed. The
        // block ends before the next application is made, as on a real restart, when the first one
        // is gone.
        GameApplication running;
        running.loadStoredSettings();
        harness.tap(450, 300);
        EXPECT_STREQ(running.getUserData()->szName, "alice") << "the running copies stay";
        EXPECT_TRUE(running.isAutoLogin());
    }
    GameApplication next;
    next.loadStoredSettings();
    // The second application has nothing but the stored settings to go by, so this shows that
    // logout reached them.
    EXPECT_STREQ(next.getUserData()->szName, "");
    EXPECT_STREQ(next.getUserData()->szPassword, "");
    EXPECT_FALSE(next.isAutoLogin());
    EXPECT_FALSE(next.isRememberPassword());
}

TEST_F(GameSettingsLayerTest, BackPopsTheSceneAndThePanelSaves) {
    harness.tap(200, 125);  // the piano box at (180, 115)
    // Inside the back button, which covers x from 10 to 70 and y from 283 to 313 in a window 320
    // high.
    harness.tap(40, 300);
    harness.frame();
    EXPECT_EQ(harness.director().getRunningScene(), root);
    // The settings file is fresh and this test stores nothing itself, so the true value comes from
    // the tap on the box.
    EXPECT_TRUE(tw::UserDefault::shared().getBoolForKey(SettingKeys::kIsPower));
}

TEST(GameSettingsLayerWideTest, LogoutButtonKeepsItsMarginInAWideWindow) {
    tw::testing::ScopedSettingsFile settingsFile;
    tw::testing::TestPictures pictures;
    ShellPictures::addAll(pictures);
    tw::HeadlessTestHarness harness(tw::Size(800, 320));
    harness.runWithScene(GameSettingsLayer::scene());
    harness.frame();
    const auto logout = harness.drawnWithTexture("logout_icon.png");
    // Exactly one drawing is required before its place is read, which also keeps the index below
    // valid.
    ASSERT_EQ(logout.size(), 1u);
    // The left edge is at 730, which leaves the 60-point button 10 points from the right edge of
    // the 800-point window.
    EXPECT_FLOAT_EQ(logout[0].destination.origin.x, 800 - 60 - 10);
    EXPECT_FLOAT_EQ(logout[0].destination.getMaxY(), 320 - 7);
    const auto back = harness.drawnWithTexture("backmeun_icon.png");
    ASSERT_EQ(back.size(), 1u);
    // The back button keeps its 10 points from the left edge, so the extra width goes between the
    // two buttons.
    EXPECT_FLOAT_EQ(back[0].destination.origin.x, 10);
}

}  // namespace
