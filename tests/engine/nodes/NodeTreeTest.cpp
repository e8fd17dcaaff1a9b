/*
 * Checks the node tree: child order, coordinates, stage entry and exit, timers, actions, observers
 * and draw order. Tests of bare nodes need no harness and drain the autorelease pool themselves,
 * which frees the nodes they created. Tests that depend on time or drawing run a scene in a
 * harness and step its clock. Raw node pointers stay usable only while the pool, a parent or a
 * reference of the test's own holds the node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/TestPictures.h"

namespace tw {
namespace {

// Counts its stage entries and exits.
class Probe : public Node {
  public:
    void onEnter() override {
        Node::onEnter();
        ++entered;
    }
    void onExit() override {
        Node::onExit();
        ++exited;
    }
    int entered = 0;
    int exited = 0;
};

// Children are sorted by ascending z order, and equal values keep the order of adding: a and c
// both have 5, so a comes first. Raising a to 10 moves it behind c at once.
TEST(NodeTree, ChildrenByTagZOrderAndRemoval) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 5, 1);
    parent->addChild(b, -1, 2);
    parent->addChild(c, 5, 3);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    EXPECT_EQ(parent->getChildByTag(3), c);
    EXPECT_EQ(parent->getChildByTag(9), nullptr);
    a->setZOrder(10);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
    parent->removeChildByTag(2);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    // b has no parent any more, but the pool still holds it until the drain below, so reading it
    // here is valid.
    EXPECT_EQ(b->getParent(), nullptr);
    c->removeFromParent();
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{a}));
    AutoreleasePool::current().drain();
}

// The second addChild is refused: the child stays with its first parent and the other parent
// remains empty.
TEST(NodeTree, AChildCannotHaveTwoParents) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    AutoreleasePool::current().drain();
}

// One placement of a 40 x 20 node at (100, 50) and the box expected in its parent's space.
struct BoxCase {
    const char* name;
    Point anchor;
    float scale;
    float rotation;
    Rect box;
};

// The anchor is the point that lands on the position, and scaling and turning happen around it.
// Centred and doubled, the node measures 80 x 40, so its box starts at (100 - 40, 50 - 20) = (60,
// 30). A quarter turn swaps the sides to 20 x 40, and the box starts at (90, 30).
TEST(NodeTree, BoundingBoxFollowsAnchorScaleAndRotation) {
    const BoxCase cases[] = {
        {"anchor at origin", Point(0, 0), 1, 0, Rect(100, 50, 40, 20)},
        {"centred", Point(0.5f, 0.5f), 1, 0, Rect(80, 40, 40, 20)},
        {"centred, doubled", Point(0.5f, 0.5f), 2, 0, Rect(60, 30, 80, 40)},
        {"top right anchor", Point(1, 1), 1, 0, Rect(60, 30, 40, 20)},
        {"quarter turn", Point(0.5f, 0.5f), 1, 90, Rect(90, 30, 20, 40)},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(Size(40, 20));
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        node->setPosition(Point(100, 50));
        Rect box = node->boundingBox();
        EXPECT_NEAR(box.origin.x, c.box.origin.x, 1e-3);
        EXPECT_NEAR(box.origin.y, c.box.origin.y, 1e-3);
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3);
    }
    AutoreleasePool::current().drain();
}

TEST(NodeTree, ConvertsBetweenWorldAndNodeSpace) {
    Node* outer = Node::create();
    outer->setPosition(Point(100, 100));
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setPosition(Point(10, 5));
    outer->addChild(inner);
    // Worked from the inside out: (1, 1) plus the inner position gives (11, 6), doubled by the
    // outer scale (22, 12), and moved by the outer position (122, 112).
    Point world = inner->convertToWorldSpace(Point(1, 1));
    EXPECT_FLOAT_EQ(world.x, 122);
    EXPECT_FLOAT_EQ(world.y, 112);
    Point back = inner->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
    AutoreleasePool::current().drain();
}

// A timer runs only while its node is on stage. Leaving without cleanup pauses it and keeps the
// time already counted, so it resumes in the middle of its interval.
TEST(NodeTree, StageEntryReachesNewChildrenAndExitPausesTimers) {
    HeadlessTestHarness harness;
    Scene* scene = Scene::create();
    harness.runWithScene(scene);
    auto* probe = new Probe();  // the test's own reference, kept over frames
    int ticks = 0;
    probe->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    harness.advance(0.5);
    EXPECT_EQ(ticks, 0);  // off stage: waiting
    scene->addChild(probe);
    EXPECT_EQ(probe->entered, 1);
    harness.advance(0.35);
    // Ticks fall at 0.1, 0.2 and 0.3 s, which leaves 0.05 s counted towards the next one.
    EXPECT_EQ(ticks, 3);
    // Passing false keeps the timer; with cleanup it would be gone and the fourth tick below would
    // never come.
    probe->removeFromParentAndCleanup(false);
    EXPECT_EQ(probe->exited, 1);
    harness.advance(1.0);
    EXPECT_EQ(ticks, 3);
    scene->addChild(probe);
    harness.advance(0.06);  // 0.05 s were left of the interval when it left
    EXPECT_EQ(ticks, 4);
    probe->unschedule("tick");
    harness.advance(0.5);
    EXPECT_EQ(ticks, 4);
    probe->release();
}

// Cleanup drops both the delayed call and the running move, and adding the node again does not
// bring them back. The full second waited is longer than the call's 0.2 s and as long as the move.
TEST(NodeTree, RemovalWithCleanupStopsActionsForGood) {
    HeadlessTestHarness harness;
    Scene* scene = Scene::create();
    harness.runWithScene(scene);
    Node* node = Node::create();
    // The test's own reference keeps the node valid across its removal, and is given back at the
    // end.
    node->retain();
    scene->addChild(node);
    bool called = false;
    performSelector(node, 0.2f, [&] { called = true; });
    node->runAction(MoveBy::create(1.0f, Point(10, 0)));
    node->removeFromParentAndCleanup(true);
    scene->addChild(node);
    harness.advance(1.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(node->getPositionX(), 0);
    node->release();
}

TEST(NodeTree, UpdateRunsEveryFrameWhileScheduled) {
    struct Ticker : Node {
        void update(float dt) override { total += dt; }
        float total = 0;
    };
    HeadlessTestHarness harness;
    Scene* scene = Scene::create();
    auto* ticker = new Ticker();
    ticker->autorelease();
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    harness.runWithScene(scene);
    harness.advance(0.5);
    // The expected total is one frame more than the half second advanced, because the update was
    // already scheduled when the scene started.
    EXPECT_NEAR(ticker->total, 0.5 + HeadlessTestHarness::kFrame, 0.002);
    ticker->unscheduleUpdate();
    float before = ticker->total;
    harness.advance(0.5);
    EXPECT_EQ(ticker->total, before);
}

// The observer is registered under the node's address, so it has to go when the node is destroyed.
// The pool holds the only reference, and draining it destroys the node.
TEST(NodeTree, ADeadNodeLeavesNoObserverBehind) {
    NotificationCenter& center = NotificationCenter::shared();
    {
        Node* node = Node::create();
        center.addObserver(node, "EVENT_TEST_NODE", [](Ref*) {});
        EXPECT_EQ(center.observerCount("EVENT_TEST_NODE"), 1u);
        AutoreleasePool::current().drain();
    }
    EXPECT_EQ(center.observerCount("EVENT_TEST_NODE"), 0u);
}

// Children with a negative z order are drawn before their parent, the others after it. With
// cascading on, the opaque front child takes over the parent's opacity of 128.
TEST(NodeTree, DrawOrderFollowsZOrderAndCascadingOpacity) {
    testing::TestPictures pictures;
    pictures.add("back.png", 20, 20);
    pictures.add("front.png", 20, 20);
    pictures.add("parent.png", 20, 20);
    HeadlessTestHarness harness;
    Scene* scene = Scene::create();
    Sprite* parent = Sprite::create("parent.png");
    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    Sprite* front = Sprite::create("front.png");
    Sprite* back = Sprite::create("back.png");
    parent->addChild(front, 1);
    parent->addChild(back, -1);
    scene->addChild(parent);
    harness.runWithScene(scene);
    // This is a reference into the harness, so the checks on it come before the next frame is
    // drawn.
    const auto& list = harness.drawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].textureName, "back.png");
    EXPECT_EQ(list[1].textureName, "parent.png");
    EXPECT_EQ(list[2].textureName, "front.png");
    EXPECT_EQ(list[0].zOrder, -1);
    EXPECT_EQ(list[2].opacity, 128);
    front->setVisible(false);
    harness.frame();
    EXPECT_FALSE(harness.isDrawn("front.png"));
}

}  // namespace
}  // namespace tw
