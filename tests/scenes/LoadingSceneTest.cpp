// The waiting screen on the way to the offline game.
#include "Classes/scenes/LoadingScene.h"
#include "Classes/scenes/LocalGameProcessCenter.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/SceneTestSupport.h"

namespace {

// Shows the waiting screen above an empty menu scene, so the stack depth tells a replaced screen
// (2) from a pushed game (3).
class LoadingSceneTest : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        menu = tw::Scene::create();
        harness.runWithScene(menu);
        harness.frame();
    }

    // The layer made for a target has no scene of its own, so it is wrapped in one before the
    // push.
    LoadingScene* push(TargetScenes target) {
        LoadingScene* layer = LoadingScene::layerWithTargetScene(target);
        tw::Scene* scene = tw::Scene::create();
        scene->addChild(layer);
        tw::Director::getInstance()->pushScene(scene, false);
        harness.frame();
        return layer;
    }

    tw::Scene* menu = nullptr;
};

TEST_F(LoadingSceneTest, LocalTargetOpensTheOfflineGameAfterHalfASecond) {
    LoadingScene* loading = push(TargetLocalGame);
    EXPECT_TRUE(harness.isDrawn("loading_icon.png"));
    EXPECT_FALSE(loading->cancelItem()->isEnabled());
    // 0.4 s and then 0.55 s lie on either side of the half-second delay: no game at the first, a
    // game at the second.
    harness.advance(0.4);
    EXPECT_EQ(LocalGameProcessCenter::sharedProcessCenter(), nullptr);
    harness.advance(0.15);
    EXPECT_EQ(loading->statusText(), "正在进入游戏，请稍候...");
    EXPECT_FALSE(loading->cancelItem()->isEnabled());
    ASSERT_NE(LocalGameProcessCenter::sharedProcessCenter(), nullptr);
    // Long enough for the scene change to finish, so that the game's parent is the running scene.
    harness.advance(1.3);
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), 2u) << "replaced, not pushed";
    EXPECT_EQ(LocalGameProcessCenter::sharedProcessCenter()->getParent(),
              tw::Director::getInstance()->getRunningScene());
}

TEST_F(LoadingSceneTest, CancelDuringTheFirstHalfSecondDoesNothing) {
    LoadingScene* loading = push(TargetLoginServer);
    // This point lies on the cancel item, which ignores the tap while disabled. The same tap works
    // below, once the delay has passed and the item is enabled.
    harness.tap(240, 40);
    harness.frame();
    EXPECT_EQ(tw::Director::getInstance()->getSceneStackSize(), 2u);
    harness.advance(0.6);
    EXPECT_TRUE(loading->cancelItem()->isEnabled());
    harness.tap(240, 40);
    harness.frame();
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), menu);
}

}  // namespace
