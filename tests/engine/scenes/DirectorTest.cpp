/*
 * Checks the director: its scene stack, transitions, callbacks after a frame, clean-up of scenes
 * and the limits of the design surface. Scene changes are requested first and take effect at the
 * next frame, so tests ask, step the harness and then look. JournalScene writes its stage events
 * into a vector owned by the fixture, which makes their order across several scenes comparable.
 * The last test ends a separate process while a scene is still running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/scenes/TransitionScene.h"
#include "engine/testing/HeadlessTestHarness.h"

namespace tw {
namespace {

// A scene that writes its stage entries and exits into a journal.
class JournalScene : public Scene {
  public:
    // The journal is kept by reference and must outlive the scene, which still writes to it when
    // it leaves the stage.
    JournalScene(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}
    static JournalScene* create(std::string name, std::vector<std::string>& journal) {
        auto* scene = new JournalScene(std::move(name), journal);
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        // The base class goes first, so the entry is written once the scene and its children have
        // entered.
        Scene::onEnter();
        m_journal.push_back(m_name + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        m_journal.push_back(m_name + " shown");
    }
    void onExit() override {
        Scene::onExit();
        m_journal.push_back(m_name + " exit");
    }

  private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

using Journal = std::vector<std::string>;

class SceneStack : public ::testing::Test {
  protected:
    void SetUp() override {
        root = JournalScene::create("root", journal);
        harness.runWithScene(root);
        // Drops the entries of the root's own start, so that tests see only what they cause.
        journal.clear();
    }
    Journal journal;  // outlives the harness, whose reset still writes into it
    HeadlessTestHarness harness;
    JournalScene* root = nullptr;
};

// A way of changing scenes and the seconds its transition is expected to take.
struct TransitionCase {
    const char* name;
    bool replace;
    double duration;
};

// Brackets the end of each transition: with the starting frame counted, the first check falls one
// frame before the full duration and the second one frame after it.
TEST_F(SceneStack, TransitionsTakeTheirDurations) {
    const TransitionCase cases[] = {{"push moves in", false, 0.25}, {"replace fades", true, 1.2}};
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        JournalScene* next = JournalScene::create("next", journal);
        if (c.replace) {
            harness.director().replaceScene(next);
        } else {
            harness.director().pushScene(next);
        }
        harness.frame();
        EXPECT_TRUE(harness.director().isTransitioning());
        // The incoming scene already counts as the running one while the transition plays.
        EXPECT_EQ(harness.director().getRunningScene(), next);
        harness.advance(c.duration - 2 * HeadlessTestHarness::kFrame);
        EXPECT_TRUE(harness.director().isTransitioning());
        harness.advance(2 * HeadlessTestHarness::kFrame);
        EXPECT_FALSE(harness.director().isTransitioning());
        // Brings the root back after the push. After the replace, the new scene is itself the
        // bottom of the stack, so nothing is left to pop.
        harness.director().popToRootScene();
        harness.frame();
    }
}

TEST_F(SceneStack, PushKeepsTheSceneBelowAndPopReturnsToItAtOnce) {
    JournalScene* settings = JournalScene::create("settings", journal);
    harness.director().pushScene(settings);
    harness.advance(0.3);
    // The new scene enters before the old one leaves, because both are on stage during the
    // transition; "shown" follows only when it has finished. The 0.3 s above cover its 0.25 s.
    EXPECT_EQ(journal, (Journal{"settings enter", "root exit", "settings shown"}));
    EXPECT_EQ(harness.director().getSceneStackSize(), 2u);
    journal.clear();
    harness.director().popScene();
    harness.frame();
    // Popping plays no transition: the old scene leaves first, and the one below enters and is
    // shown within a single frame.
    EXPECT_EQ(journal, (Journal{"settings exit", "root enter", "root shown"}));
    EXPECT_EQ(harness.director().getRunningScene(), root);
}

TEST_F(SceneStack, ReplaceWithoutTransitionIsImmediateAtTheNextFrame) {
    JournalScene* menu = JournalScene::create("menu", journal);
    harness.director().replaceScene(menu, false);
    // The request alone changes nothing; the old scene runs on until the next frame.
    EXPECT_EQ(harness.director().getRunningScene(), root);
    harness.frame();
    EXPECT_EQ(journal, (Journal{"root exit", "menu enter", "menu shown"}));
    EXPECT_EQ(harness.director().getSceneStackSize(), 1u);
}

TEST_F(SceneStack, AfterFrameShownCallbacksRunOnceWhenTheNewSceneIsOnTheScreen) {
    Scene* menu = Scene::create();
    // Gives the new scene something to draw, so a draw list that is not empty proves its frame
    // came first.
    menu->addChild(LayerColor::create(Color4B{0, 0, 255, 255}));
    harness.director().replaceScene(menu, false);
    std::vector<std::size_t> drawnAtCall;
    int nested = 0;
    // The callback notes how much had been drawn when it ran, and asks for another one from inside
    // itself.
    harness.director().callAfterFrameShown([&] {
        drawnAtCall.push_back(harness.drawList().size());
        harness.director().callAfterFrameShown([&] { ++nested; });
    });
    harness.frame();
    ASSERT_EQ(drawnAtCall.size(), 1u);
    EXPECT_GT(drawnAtCall[0], 0u) << "called after the frame holding the new scene was drawn";
    EXPECT_EQ(nested, 0) << "one asked for from a callback waits for the next frame";
    harness.frame();
    harness.frame();
    // Two more frames do not repeat the outer callback, and the nested one runs just once.
    EXPECT_EQ(drawnAtCall.size(), 1u);
    EXPECT_EQ(nested, 1);

    harness.director().callAfterFrameShown([&] { ++nested; });
    harness.reset();
    harness.runWithScene(Scene::create());
    harness.frame();
    EXPECT_EQ(nested, 1) << "a reset forgets the callbacks still waiting";
}

TEST_F(SceneStack, TouchesWaitUntilTheTransitionHasPlayed) {
    int presses = 0;
    Scene* next = Scene::create();
    auto* item = MenuItem::create([&](Ref*) { ++presses; });
    // The item covers the whole surface, so a tap can fail to press it only because touches are
    // held back.
    item->setContentSize(Size(480, 320));
    item->setPosition(Point(240, 160));
    Menu* menu = Menu::create({item});
    menu->setPosition(Point(0, 0));
    next->addChild(menu);
    harness.director().pushScene(next);
    harness.frame();
    harness.tap(100, 100);
    EXPECT_EQ(presses, 0);
    harness.advance(0.25);
    harness.tap(100, 100);
    EXPECT_EQ(presses, 1);
}

// The endless moves and the calls due after 5 s are all still pending when the scene is popped
// after 1 s. Any of them that kept hold of its node would show up in the count.
TEST_F(SceneStack, APoppedSceneLeavesNoNodeBehind) {
    long before = harness.liveNodes();
    Scene* game = Scene::create();
    for (int i = 0; i < 20; ++i) {
        Node* child = Node::create();
        game->addChild(child);
        child->runAction(RepeatForever::create(MoveBy::create(0.5f, Point(1, 0))));
        performSelector(child, 5.0f, [] {});
    }
    game->addChild(LayerColor::create(Color4B{0, 0, 0, 125}));
    harness.director().pushScene(game);
    harness.advance(1.0);
    // The scene, its 20 children and the colour layer make 22 nodes more than before.
    EXPECT_GT(harness.liveNodes(), before + 20);
    harness.director().popScene();
    harness.frame();
    harness.frame();
    EXPECT_EQ(harness.liveNodes(), before);
}

// With nothing below it to return to, the last scene still gets its exit, and then no scene is
// running.
TEST_F(SceneStack, PoppingTheLastSceneEndsTheDirector) {
    harness.director().popScene();
    harness.frame();
    EXPECT_TRUE(harness.director().isEnded());
    EXPECT_EQ(harness.director().getRunningScene(), nullptr);
    EXPECT_EQ(journal, (Journal{"root exit"}));
}

TEST_F(SceneStack, FadeDarkensTheOldSceneThenRevealsTheNew) {
    // Finds the fade's veil by its shape, a filled rectangle over the whole surface. The scenes
    // here draw none of their own, and -1 means no veil, as distinct from one with opacity 0.
    auto veilOpacity = [&] {
        for (const DrawRecord& record : harness.drawList()) {
            if (record.kind == DrawRecord::Kind::FilledRect &&
                record.destination.size == Size(480, 320)) {
                return static_cast<int>(record.opacity);
            }
        }
        return -1;
    };
    harness.director().replaceScene(Scene::create());
    // Half of the 1.2 s fade: the veil is close to opaque and the scenes change behind it.
    harness.advance(0.6);
    EXPECT_GT(veilOpacity(), 240);
    harness.advance(0.3);
    // At 0.9 s the second half is half over, so the opacity is near 255 / 2; the tolerance allows
    // for whole frames.
    EXPECT_NEAR(veilOpacity(), 128, 12);
    harness.advance(0.4);
    EXPECT_EQ(veilOpacity(), -1);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Nothing is drawn past the design surface, and a touch in the bars around it goes nowhere.
TEST(DesignSurface, DrawingIsClippedToItAndTouchesOutsideItAreIgnored) {
    HeadlessTestHarness harness;
    Scene* scene = Scene::create();
    // Reaches 40 points past the 480 x 320 surface on every side.
    LayerColor* overhang = LayerColor::create(Color4B{255, 0, 0, 255}, 560, 400);
    overhang->setPosition(Point(-40, -40));
    scene->addChild(overhang);
    int taps = 0;
    auto* item = MenuItem::create([&taps](Ref*) { ++taps; });
    // Centred on the surface, the item spans x -60 to 540 and y -60 to 380. It therefore lies
    // under the outside points too, and only the surface limit can keep those taps from it.
    item->setContentSize(Size(600, 440));
    Menu* menu = Menu::create({item});
    scene->addChild(menu);
    harness.runWithScene(scene);
    harness.frame();
    ASSERT_FALSE(harness.drawList().empty());
    for (const DrawRecord& record : harness.drawList()) {
        EXPECT_TRUE(record.clipped);
        EXPECT_EQ(record.clip, Rect(0, 0, 480, 320));
    }
    const Point outside[] = {{-1, 100}, {481, 100}, {240, -0.5f}, {240, 321}};
    for (const Point& p : outside) harness.tap(p.x, p.y);
    EXPECT_EQ(taps, 0);
    // Opposite corners of the surface: its edges still belong to it.
    harness.tap(0, 0);
    harness.tap(480, 320);
    EXPECT_EQ(taps, 2);
}

TEST(DirectorExit, ScenesStillRunningAtExitGoAwayCleanly) {
    // A fresh process for the exit: other tests may have left worker threads behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Ends the process with a scene on stage and an endless action running, so static objects are
    // destroyed while both exist. A crash on the way would change the exit code from 0. The
    // backend is never deleted and so stays valid throughout.
    EXPECT_EXIT(
        {
            auto* backend = new HeadlessBackend();
            Director::getInstance()->setBackend(backend);
            Scene* scene = Scene::create();
            Node* node = Node::create();
            scene->addChild(node);
            node->runAction(RepeatForever::create(MoveBy::create(1.0f, Point(1, 0))));
            Director::getInstance()->runWithScene(scene);
            Director::getInstance()->drawScene(0.1f);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tw
