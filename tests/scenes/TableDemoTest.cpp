/*
 * Plays seeded hands through DemoTable on the harness clock and compares what the table server
 * holds with the tiles the screen shows. playHand starts the hand and steps the clock; at the
 * moments reported before the end its observer calls expectConsistent, which has count() read both
 * sides for the chairs. The end has its own check, expectOpenedAtTheEnd, because hands are then
 * laid open and a won discard can appear twice. The random seed has to be set before the table is
 * built, so that a run can be repeated.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

#include "Classes/rules/ActionCodes.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "engine/core/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/DemoTable.h"
#include "tests/scenes/SceneTestSupport.h"

namespace {

// A hand that has a pung claim and a kong with this seed.
constexpr std::uint64_t kDemoSeed = 1;
constexpr double kLongestHand = 600;

class TableDemoTest : public HeadlessSceneTest {
  protected:
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        scene = tw::Scene::create();
        harness.runWithScene(scene);
        harness.frame();
    }

    // What chair `chair` holds at the server and what its seat shows.
    struct SeatCount {
        int held;
        int shown;
        // Counts tiles, not melds: a pung and a kong give 3 + 4 = 7.
        int melds;
        int meldsShown;
        int discards;
        int discardsShown;
    };

    // The server numbers seats by chair and the layer by view seat, so the display is looked up
    // through the conversion while the server is asked by chair.
    SeatCount count(DemoTable& demo, WORD chair) {
        SparrowCardLayer* layer = demo.layer();
        SparrowCardControl* display = layer->displayOfViewSeat(layer->convertUserChirdId(chair));
        const BYTE* index = demo.server().getCardIndex(chair);
        SeatCount seat{};
        // The server keeps a number per tile kind, so the sum is the hand's size: 2, 0 and 3 make
        // 5 tiles.
        seat.held = std::accumulate(index, index + MAX_INDEX, 0);
        // Tiles may stand closed or opened, so both sheets together are the hand.
        seat.shown = static_cast<int>(display->handSheet()->getChildrenCount() +
                                      display->openHandSheet()->getChildrenCount());
        const tagWeaveItem* weaves = demo.server().getWeaveItemArray(chair);
        for (int i = 0; i < demo.server().getWeaveItemCount(chair); ++i) {
            seat.melds += weaves[i].cbWeaveKind == WIK_GANG ? 4 : 3;
        }
        seat.meldsShown = static_cast<int>(display->meldSheet()->getChildrenCount());
        seat.discards = demo.server().getDiscardCount(chair);
        seat.discardsShown = static_cast<int>(display->discardSheet()->getChildrenCount());
        return seat;
    }

    void expectConsistent(DemoTable& demo, const char* when) {
        SCOPED_TRACE(when);
        for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
            SCOPED_TRACE(testing::Message() << "chair " << chair);
            const SeatCount seat = count(demo, chair);
            EXPECT_EQ(seat.shown, seat.held);
            EXPECT_EQ(seat.meldsShown, seat.melds);
            EXPECT_EQ(seat.discardsShown, seat.discards);
        }
        EXPECT_EQ(demo.layer()->heapCount(), demo.server().getLeftCardCount());
    }

    // `until` is a point on the harness clock, not a length of time. Reaching it ends the loop
    // without a failure, so the callers check isOver() afterwards.
    std::vector<DemoTable::Moment> playHand(DemoTable& demo, double until = kLongestHand) {
        std::vector<DemoTable::Moment> seen;
        bool ended = false;
        demo.setObserver([&](DemoTable::Moment moment) {
            seen.push_back(moment);
            if (moment == DemoTable::Moment::End) ended = true;
            if (moment != DemoTable::Moment::End) expectConsistent(demo, "after a claim");
        });
        demo.start();
        while (!ended && harness.time() < until) harness.advance(1.0);
        return seen;
    }
    void expectOpenedAtTheEnd(DemoTable& demo) {
        GameEndInfo* end = demo.endRecord();
        SparrowCardLayer* layer = demo.layer();
        for (WORD chair = 0; chair < GAME_PLAYER; ++chair) {
            SCOPED_TRACE(testing::Message() << "chair " << chair << " at the end");
            SparrowCardControl* display =
                layer->displayOfViewSeat(layer->convertUserChirdId(chair));
            EXPECT_EQ(display->handSheet()->getChildrenCount(), 0u) << "every hand is opened";
            EXPECT_EQ(display->openHandSheet()->getChildrenCount(), end->cbCardCount[chair]);
            const SeatCount seat = count(demo, chair);
            EXPECT_EQ(seat.meldsShown, seat.melds);
            // A tile won off a discard stays on its pile and stands again in the winner's hand.
            const bool wonOffThisPile = end->wProvideUser == chair && end->dwChiHuKind[chair] == 0;
            // With 8 discards at the server, the provider's pile shows 9. A provider that is
            // itself a winner gets no such extra tile.
            EXPECT_EQ(seat.discardsShown, seat.discards + (wonOffThisPile ? 1 : 0));
        }
        EXPECT_EQ(layer->heapCount(), demo.server().getLeftCardCount());
    }

    tw::Scene* scene = nullptr;
};

TEST_F(TableDemoTest, AWholeHandFromTheTableServerEndsWithAConsistentScreen) {
    tw::seedRandom(kDemoSeed);
    DemoTable demo(scene);
    const std::vector<DemoTable::Moment> seen = playHand(demo);
    ASSERT_TRUE(demo.isOver());
    EXPECT_EQ(demo.refusedCommands(), 0);
    EXPECT_NE(std::find(seen.begin(), seen.end(), DemoTable::Moment::Claim), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), DemoTable::Moment::Kong), seen.end());
    expectOpenedAtTheEnd(demo);
    harness.frame();
    // In UTF-8 the prefix takes 4 bytes and an int at most 11, so with the NUL the text needs no
    // more than 16.
    char wall[32];
    std::snprintf(wall, sizeof wall, "剩:%d", demo.server().getLeftCardCount());
    EXPECT_TRUE(harness.isTextShown(wall));
}

TEST_F(TableDemoTest, SeededHandsKeepTheScreenInStepWithTheTable) {
    for (std::uint64_t seed = 3; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // A fresh harness state and scene keep tiles of the previous seed's hand out of the
        // counts.
        harness.reset();
        scene = tw::Scene::create();
        harness.runWithScene(scene);
        tw::seedRandom(seed);
        DemoTable demo(scene);
        const double start = harness.time();
        // The harness clock need not be at zero here, so the limit is counted from this hand's
        // start: a start at 40 gives 640.
        const std::vector<DemoTable::Moment> seen = playHand(demo, start + kLongestHand);
        ASSERT_EQ(seen.back(), DemoTable::Moment::End);
        ASSERT_TRUE(demo.isOver());
        EXPECT_FALSE(seen.empty());
        EXPECT_EQ(demo.refusedCommands(), 0);
        expectOpenedAtTheEnd(demo);
    }
}

}  // namespace
