/*
 * Checks what actions and delayed calls have done at chosen moments of the harness's clock. A test
 * starts from a running scene with one node, gives actions to that node, a child or a loose node,
 * calls advance() with a number of seconds and compares positions, scales, opacity, counters or
 * the order of calls. Advances add up within a test, so an expectation depends on the ones before
 * it. Several of them stop a little past a due time, which keeps frame rounding from deciding the
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "engine/testing/HeadlessTestHarness.h"

namespace tw {
namespace {

class ActionTiming : public ::testing::Test {
  protected:
    // The node joins the scene before the scene runs, so its actions move on from the first
    // advance(); those of a node off stage would wait.
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        harness.runWithScene(scene);
    }
    // Declared first, so it exists before SetUp() creates any node and is destroyed after the
    // other members.
    HeadlessTestHarness harness;
    Scene* scene = nullptr;
    Node* node = nullptr;
    // Names pushed by the calls as they run, so the vector shows their order.
    std::vector<std::string> order;
};

struct InterpolationCase {
    const char* name;
    float at;  // seconds after the start
    Point position;
    float scaleX;
};

// Both actions interpolate linearly from the state they start in. At 0.25 s the move is a quarter
// done, x = 10 + 100 * 0.25 = 35, while the shorter scaling is half done, 1 + 2 * 0.5 = 2. Past
// its end an action leaves the final value in place.
TEST_F(ActionTiming, MoveAndScaleValuesAtGivenTimes) {
    node->setPosition(Point(10, 20));
    node->runAction(MoveTo::create(1.0f, Point(110, 220)));
    node->runAction(ScaleTo::create(0.5f, 3.0f, 1.0f));
    const InterpolationCase cases[] = {
        {"quarter", 0.25f, Point(35, 70), 2.0f},
        {"half", 0.5f, Point(60, 120), 3.0f},
        {"end", 1.0f, Point(110, 220), 3.0f},
        {"after", 1.5f, Point(110, 220), 3.0f},
    };
    double started = harness.time();
    for (const InterpolationCase& c : cases) {
        // Advances by what is left up to the absolute time, so rounding in one step is not carried
        // into the next. The cases must stay in ascending time order, or the amount would be
        // negative.
        harness.advance(started + c.at - harness.time());
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(node->getPositionX(), c.position.x, 0.01);
        EXPECT_NEAR(node->getPositionY(), c.position.y, 0.01);
        EXPECT_NEAR(node->getScaleX(), c.scaleX, 0.001);
    }
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// The reverse is made before the move has run, so it can only negate the offset: (40, -10) leads
// from (5, 5) to (45, -5), and (-40, 10) leads back.
TEST_F(ActionTiming, MoveByAndItsReverseReturnHome) {
    node->setPosition(Point(5, 5));
    auto* move = MoveBy::create(0.2f, Point(40, -10));
    node->runAction(Sequence::create({move, move->reverse()}));
    harness.advance(0.2);
    EXPECT_NEAR(node->getPositionX(), 45, 0.01);
    EXPECT_NEAR(node->getPositionY(), -5, 0.01);
    harness.advance(0.2);
    EXPECT_NEAR(node->getPositionX(), 5, 0.01);
    EXPECT_NEAR(node->getPositionY(), 5, 0.01);
}

// Calls due at the same moment run in the order they were started, whichever mechanism holds them.
// The 0.999 s call is started last and runs first, because due time counts before start order.
TEST_F(ActionTiming, EqualDelaysFinishInStartOrderWhateverTheMechanism) {
    // The name is copied into the returned lambda, since that runs long after mark() has returned.
    auto mark = [this](std::string name) { return [this, name] { order.push_back(name); }; };
    // Started in one frame, in this order, all due 1.0 s later.
    node->runAction(Sequence::create({DelayTime::create(0.5f), DelayTime::create(0.5f),
                                      CallFunc::create(mark("two-part sequence"))}));
    Scheduler::shared().performAfter(this, 1.0f, mark("scheduler call"));
    performSelector(node, 1.0f, mark("performSelector"));
    node->runAction(
        Sequence::create({DelayTime::create(1.0f), CallFunc::create(mark("sequence"))}));
    Scheduler::shared().performAfter(this, 0.999f, mark("earlier call"));
    harness.advance(0.5);
    EXPECT_TRUE(order.empty());
    harness.advance(0.6);
    EXPECT_EQ(order, (std::vector<std::string>{"earlier call", "two-part sequence",
                                               "scheduler call", "performSelector", "sequence"}));
}

// Both readings are taken inside the calls, about 0.105 s and 0.305 s after the start. Only their
// difference is checked, so the clock's starting value does not matter.
TEST_F(ActionTiming, DelayStartedInsideACallIsMeasuredFromItsDueTime) {
    std::vector<double> times;
    // The first call falls due mid-frame; the chained delay must count from that moment.
    performSelector(node, 0.105f, [&] {
        times.push_back(Scheduler::shared().time());
        performSelector(node, 0.2f, [&] { times.push_back(Scheduler::shared().time()); });
    });
    harness.advance(1.0);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1] - times[0], 0.2, 1e-5);
}

// A spawn lasts as long as its longest part, here 0.6 s. At 0.35 s the third repeat (0.3 s) and
// the move are over, while the scale is only at about 1 + 0.35 / 0.6 = 1.58.
TEST_F(ActionTiming, SequenceSpawnAndRepeatDurations) {
    int repeats = 0;
    auto* once = Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++repeats; })});
    node->runAction(Repeat::create(once, 3));
    auto* spawn = Spawn::create({MoveBy::create(0.3f, Point(30, 0)), ScaleTo::create(0.6f, 2.0f)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.6f);
    node->runAction(spawn);
    harness.advance(0.25);
    EXPECT_EQ(repeats, 2);
    harness.advance(0.1);
    EXPECT_EQ(repeats, 3);
    EXPECT_NEAR(node->getPositionX(), 30, 0.01);
    EXPECT_LT(node->getScaleX(), 2.0f);
    harness.advance(0.3);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Float durations whose float sum falls just below the double sum of the parts' starts: the
// last instant part must still run when the whole action ends.
TEST_F(ActionTiming, LastInstantPartRunsWhenFloatSumsRoundDown) {
    int calls = 0;
    // Makes a new CallFunc at each use, so no two sequences share one action object.
    auto call = [&] { return CallFunc::create([&] { ++calls; }); };
    node->runAction(Sequence::create({DelayTime::create(1.35f), DelayTime::create(1.0f), call()}));
    // The nested sequence adds its durations in another grouping, (0.7 + 0.1) + 1.55, so rounding
    // can fall differently from the flat one above.
    node->runAction(
        Sequence::create({Sequence::create({DelayTime::create(0.7f), DelayTime::create(0.1f)}),
                          DelayTime::create(1.55f), call()}));
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), call()}), 7));
    harness.advance(3.0);
    EXPECT_EQ(calls, 2 + 7);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatForeverRunsUntilStopped) {
    int ticks = 0;
    auto* tick = Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; })});
    // runAction() hands back the running action, so the tag can be set after the start and still
    // be found.
    Action* forever = node->runAction(RepeatForever::create(tick));
    forever->setTag(7);
    // Ticks fall at 0.25, 0.5, 0.75 and 1.0 s, which makes four; the second after the stop must
    // add none.
    harness.advance(1.05);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(node->getActionByTag(7), forever);
    node->stopActionByTag(7);
    harness.advance(1.0);
    EXPECT_EQ(ticks, 4);
}

// The first part stops the very sequence that is running it. The sequence has to survive that and
// must not go on to its next part, which would bring the count to 101.
TEST_F(ActionTiming, StoppingASequenceSkipsItsRemainingParts) {
    int calls = 0;
    node->runAction(Sequence::create({CallFunc::create([&] {
                                          ++calls;
                                          node->stopAllActions();
                                      }),
                                      CallFunc::create([&] { calls += 100; })}));
    harness.advance(0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTiming, CallsWithNodeAndDataAndRemoveSelf) {
    int data = 42;
    Node* seen = nullptr;
    void* seenData = nullptr;
    Node* child = Node::create();
    node->addChild(child);
    child->runAction(Sequence::create({CallFuncND::create(
                                           [&](Node* n, void* d) {
                                               seen = n;
                                               seenData = d;
                                           },
                                           &data),
                                       Hide::create(), RemoveSelf::create()}));
    harness.advance(0.05);
    // The child is only compared by address here, not used: RemoveSelf has already taken it from
    // its parent.
    EXPECT_EQ(seen, child);
    EXPECT_EQ(seenData, &data);
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(ActionTiming, ActionsPauseWhileOffStageAndGoOnFromWhereTheyWere) {
    Node* loose = Node::create();
    // Keeps the node alive while it has no parent, both before it is first added and after it is
    // removed.
    loose->retain();
    loose->runAction(MoveTo::create(1.0f, Point(100, 0)));
    harness.advance(0.5);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);  // not on stage yet: waiting
    scene->addChild(loose);
    harness.advance(0.5);
    EXPECT_NEAR(loose->getPositionX(), 50, 1.0);
    // Passing false keeps the node's actions, so the move is only paused: half is done before the
    // removal and the other half after the return.
    loose->removeFromParentAndCleanup(false);
    harness.advance(2.0);
    EXPECT_NEAR(loose->getPositionX(), 50, 1.0);
    scene->addChild(loose);
    harness.advance(0.5);
    EXPECT_NEAR(loose->getPositionX(), 100, 0.01);
    loose->release();
}

// With rate 2 the progress is squared: at half time 0.5 * 0.5 = 0.25, so x is 25 instead of 50.
TEST_F(ActionTiming, EaseInIsSlowFirst) {
    node->runAction(EaseIn::create(MoveTo::create(1.0f, Point(100, 0)), 2.0f));
    harness.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 25, 0.5);
    harness.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 100, 0.01);
}

TEST_F(ActionTiming, FadesAndScaleReverse) {
    node->setOpacity(200);
    node->runAction(FadeTo::create(0.5f, 100));
    harness.advance(0.25);
    EXPECT_NEAR(node->getOpacity(), 150, 2);
    harness.advance(0.25);
    EXPECT_EQ(node->getOpacity(), 100);
    auto* grow = ScaleTo::create(0.2f, 2.0f);
    // A delay of zero takes no time, so the second scaling starts at 0.2 s, from the scale of 2 it
    // finds then, and ends at 0.4 s.
    node->runAction(Sequence::create({grow, DelayTime::create(0), ScaleTo::create(0.2f, 1.0f)}));
    harness.advance(0.2);
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
    harness.advance(0.2);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
}

// The first orbit turns from 0 to 90 degrees, where the width shrinks to nothing; the second goes
// from 270 to 360, back to the full width of 20. The middle anchor keeps the centre at x = 100.
TEST_F(ActionTiming, OrbitCameraFlipsEdgeOnAndBack) {
    node->setContentSize(Size(20, 30));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(Point(100, 100));
    node->runAction(Sequence::create({OrbitCamera::create(0.3f, 1, 0, 0, 90, 0, 0),
                                      OrbitCamera::create(0.3f, 1, 0, 270, 90, 0, 0)}));
    harness.advance(0.3);
    Rect edgeOn = node->boundingBox();
    EXPECT_NEAR(edgeOn.size.width, 0, 0.01);
    EXPECT_NEAR(edgeOn.size.height, 30, 0.01);
    EXPECT_NEAR(edgeOn.getMidX(), 100, 0.01);
    harness.advance(0.3);
    EXPECT_NEAR(node->boundingBox().size.width, 20, 0.01);
}

}  // namespace
}  // namespace tw
