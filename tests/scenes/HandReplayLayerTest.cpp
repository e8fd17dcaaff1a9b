/*
 * Plays simulated hands through the replay scene and compares what the table's tile sheets hold
 * with the replay's own table state. Most tests open a record, move by steps, by the clock or by
 * keys, and then look at the step, the verdict or the screen. Records are altered before opening,
 * by removing the seed or changing a tile, to reach the other verdicts. The last two tests start
 * from the history list and go on into a replay from there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Classes/history/SharedHandHistory.h"
#include "Classes/scenes/HandHistoryLayer.h"
#include "Classes/scenes/HandReplayLayer.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/view/CardSprite.h"
#include "Classes/view/SparrowCardControl.h"
#include "Classes/view/SparrowCardLayer.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/scenes/Director.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/scenes/SimulatedHand.h"

namespace {

// The value of the tile that stands last in a seat's hand (where a fresh draw stands apart),
// open or not: rightmost at the bottom, topmost on the right, lowest on the left.
std::uint8_t lastTileOf(const SparrowCardControl* seat, int viewSeat) {
    const CardSprite* last = nullptr;
    // Turns a position into one number that grows towards the end of the hand. For the left seat y
    // is negated: tiles at y 300 and 100 give -300 and -100, so the lower one at 100 counts as
    // last.
    auto along = [viewSeat](const CardSprite* tile) {
        const tw::Point at = tile->getPosition();
        return viewSeat == SPARROW_USER_OWN ? at.x : viewSeat == SPARROW_USER_RIGHT ? at.y : -at.y;
    };
    // Both sheets are searched because a seat's tiles may lie in either, and the last tile is the
    // furthest of them all.
    for (const tw::SpriteBatchNode* sheet : {seat->openHandSheet(), seat->handSheet()}) {
        for (const tw::Node* node : sheet->getChildren()) {
            const auto* tile = dynamic_cast<const CardSprite*>(node);
            if (tile && (!last || along(tile) > along(last))) last = tile;
        }
    }
    // Zero stands for a seat without tiles; the caller compares only with a drawn tile that is not
    // zero.
    return last ? last->cardValue() : 0;
}

// Replays of recorded hands on the headless table screen.
class HandReplayLayerTest : public HeadlessSceneTest {
  protected:
    // Returns null if the scene's first child is not a replay layer, so each test asserts the
    // result before using it. The running scene owns the layer, and opening another record
    // replaces it.
    HandReplayLayer* open(const HandRecord& record) {
        tw::Scene* scene = HandReplayLayer::sceneWithRecord(record);
        harness.runWithScene(scene);
        harness.frame();
        return dynamic_cast<HandReplayLayer*>(scene->getChildren().front());
    }

    // Each seat shows the replayed chair's tiles, meld tiles and pile (the last discard
    // included), and the wall its count.
    static void expectScreenShows(HandReplayLayer* replay) {
        const ReplayTable& table = replay->shown();
        SparrowCardLayer* layer = replay->tableLayer();
        SCOPED_TRACE(testing::Message() << "step " << replay->step() << ": " << replay->caption());
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            SCOPED_TRACE(testing::Message() << "chair " << wChairID);
            const ReplayTable::Chair& chair = table.chair(wChairID);
            // The replay counts by chair and the screen by view seat, so every chair number is
            // converted before its display is looked up.
            SparrowCardControl* seat =
                layer->displayOfViewSeat(layer->convertUserChirdId(wChairID));
            std::size_t nMeldTiles = 0;
            // A kong takes four tiles and any other meld three: a pung and a kong make 7 sprites
            // on the meld sheet.
            for (const auto& meld : chair.melds) nMeldTiles += meld.cbKind == WIK_GANG ? 4 : 3;
            // Only the sum of the two sheets is compared: known tiles plus hidden ones must all be
            // there, whichever way they face.
            EXPECT_EQ(
                seat->handSheet()->getChildrenCount() + seat->openHandSheet()->getChildrenCount(),
                chair.hand.size() + static_cast<std::size_t>(chair.nHidden));
            EXPECT_EQ(seat->meldSheet()->getChildrenCount(), nMeldTiles);
            EXPECT_EQ(seat->discardSheet()->getChildrenCount(), chair.discards.size());
            // Every hand lies open, a side seat's fresh draw as well: face up, standing
            // apart as the hand's last tile, the tile the caption names.
            if (replay->isOpen() && wChairID != table.ownChair()) {
                EXPECT_EQ(seat->handSheet()->getChildrenCount(), 0u) << "a tile face down";
            }
            const BYTE cbDrawn = table.drawnTile(wChairID);
            // Zero means the chair holds no fresh draw. After the end the check is left out, as
            // the tile standing apart is then the winning one, which need not be a draw.
            if (cbDrawn != 0 && !table.gameEnd()) {
                EXPECT_EQ(lastTileOf(seat, layer->convertUserChirdId(wChairID)), cbDrawn)
                    << "the draw stands last";
            }
        }
        EXPECT_EQ(layer->heapCount(), table.leftCardCount());
    }
};

TEST_F(HandReplayLayerTest, EveryMomentOfAReplayWithItsSeedIsOnTheTableScreenBothWays) {
    const HandRecord record = simulatedHand(31);
    HandReplayLayer* replay = open(record);
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(replay->isOpen());
    EXPECT_TRUE(replay->verdict().isFair());
    EXPECT_TRUE(harness.isTextShown("发牌公平"));
    EXPECT_GT(replay->stepCount(), 30);
    // Checks each step before leaving it. With 31 steps it would check 0 to 29 and stop on 30, the
    // end, which is tested separately below.
    for (int n = 0; n + 1 < replay->stepCount(); ++n) {
        expectScreenShows(replay);
        replay->stepForward();
    }
    ASSERT_TRUE(replay->shown().gameEnd().has_value());
    harness.frame();
    EXPECT_TRUE(harness.isTextShown(replay->caption())) << replay->caption();
    const int nLast = replay->step();
    replay->stepForward();
    EXPECT_EQ(replay->step(), nLast) << "the end is the last step";
    // Going back must rebuild the earlier table, so the same screen check is made again after ten
    // steps.
    for (int n = 0; n < 10; ++n) replay->stepBack();
    EXPECT_EQ(replay->step(), nLast - 10);
    expectScreenShows(replay);
}

// At the end every hand lies open once with the winning tile apart: no seat shows more tiles
// than a full hand, also where a side seat won by its own draw, which stood apart before.
TEST_F(HandReplayLayerTest, AtTheEndNoSeatShowsMoreThanAFullHand) {
    for (std::uint64_t seed = 60; seed < 70; ++seed) {
        HandReplayLayer* replay = open(simulatedHand(seed));
        ASSERT_NE(replay, nullptr);
        while (replay->step() + 1 < replay->stepCount()) replay->stepForward();
        ASSERT_TRUE(replay->shown().gameEnd().has_value());
        SparrowCardLayer* layer = replay->tableLayer();
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            const SparrowCardControl* seat =
                layer->displayOfViewSeat(layer->convertUserChirdId(wChairID));
            std::size_t nKongs = 0;
            for (const auto& meld : replay->shown().chair(wChairID).melds) {
                // Each kong adds one tile to the 14 of a full hand: a kong, three pungs and a pair
                // are 4 + 9 + 2 = 15 tiles, which is 14 + 1.
                nKongs += meld.cbKind == WIK_GANG ? 1 : 0;
            }
            EXPECT_LE(seat->handSheet()->getChildrenCount() +
                          seat->openHandSheet()->getChildrenCount() +
                          seat->meldSheet()->getChildrenCount(),
                      14 + nKongs)
                << "seed " << seed << ", chair " << wChairID;
        }
    }
}

TEST_F(HandReplayLayerTest, WithoutItsSeedAHandShowsTheOwnTilesOnlyUntilTheEnd) {
    HandRecord record = simulatedHand(32);
    // Without the seed the other chairs' tiles cannot be worked out, so the replay is not open and
    // the verdict shown is neither fair nor a mismatch.
    record.seed.reset();
    HandReplayLayer* replay = open(record);
    ASSERT_NE(replay, nullptr);
    EXPECT_FALSE(replay->isOpen());
    EXPECT_TRUE(harness.isTextShown("发牌未公开"));
    for (int n = 0; n < 12; ++n) replay->stepForward();
    expectScreenShows(replay);
    SparrowCardLayer* layer = replay->tableLayer();
    // Chair 0 is left out as the own one. A chair that has declared is skipped as well, because
    // its hand may lie open before the end.
    for (WORD wChairID = 1; wChairID < GAME_PLAYER; ++wChairID) {
        const auto* seat = layer->displayOfViewSeat(layer->convertUserChirdId(wChairID));
        if (!replay->shown().chair(wChairID).bDeclared) {
            EXPECT_EQ(seat->openHandSheet()->getChildrenCount(), 0u) << "chair " << wChairID;
        }
    }
}

TEST_F(HandReplayLayerTest, PlayStepsWithTheClockAtTheChosenSpeedAndStopsAtTheEnd) {
    HandReplayLayer* replay = open(simulatedHand(33));
    ASSERT_NE(replay, nullptr);
    replay->togglePlay();
    EXPECT_TRUE(replay->isPlaying());
    // The extra hundredth of a second carries the clock safely past the moment when the step is
    // due.
    harness.advance(HandReplayLayer::kSecondsPerStep + 0.01);
    EXPECT_EQ(replay->step(), 1);
    replay->nextSpeed();
    EXPECT_EQ(replay->speed(), 2);
    // At speed 2 the same stretch of time makes two steps, from 1 to 3.
    harness.advance(HandReplayLayer::kSecondsPerStep + 0.01);
    EXPECT_EQ(replay->step(), 3);
    replay->togglePlay();
    harness.advance(5 * HandReplayLayer::kSecondsPerStep);
    EXPECT_EQ(replay->step(), 3) << "paused";
    replay->nextSpeed();
    // Playing goes on at the next speed from step 3. The limit of 600 s ends the loop below even
    // if playing never stops, and the expectation after it then fails.
    replay->togglePlay();
    while (replay->isPlaying() && harness.time() < 600) harness.advance(0.25);
    EXPECT_FALSE(replay->isPlaying());
    EXPECT_EQ(replay->step(), replay->stepCount() - 1);
}

TEST_F(HandReplayLayerTest, AHandWhoseTilesAreNotItsSeedsSaysSoInItsTitle) {
    HandRecord record = simulatedHand(34);
    for (auto& message : record.messages) {
        // Takes the first discard message whose data begins with 1 and leaves after changing it,
        // so a single tile differs from the recorded hand.
        if (message.wSubCmdID == SUB_S_OUT_CARD && message.data[0] == 1) {
            BYTE& cbTile = message.data[offsetof(CMD_S_OutCard, cbOutCardData)];
            // The new value always differs from the old: 0x37 becomes 0x36, and any other tile,
            // such as 0x15, becomes 0x37.
            cbTile = cbTile == 0x37 ? 0x36 : 0x37;
            break;
        }
    }
    HandReplayLayer* replay = open(record);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->verdict().status, HandVerdict::Status::Mismatch);
    // A seed that does not fit the messages is not used to open the other hands, although the
    // record has one.
    EXPECT_FALSE(replay->isOpen());
    EXPECT_TRUE(harness.isTextShown("发牌不符"));
    EXPECT_TRUE(harness.isTextShown(replay->verdict().detail));
}

TEST_F(HandReplayLayerTest, TheHistoryListsTheNewestHandsByPagesAndOpensARowsReplay) {
    for (std::uint64_t seed = 40; seed < 50; ++seed) {
        ASSERT_TRUE(sharedHandHistory().add(simulatedHand(seed)));
    }
    tw::Scene* scene = HandHistoryLayer::scene();
    harness.runWithScene(scene);
    harness.frame();
    auto* list = dynamic_cast<HandHistoryLayer*>(scene->getChildren().front());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->entries().size(), 10u);
    // Ten hands on two pages. The checks below place entry 7 on the first page and entry 8 on the
    // second, so a page holds eight rows.
    EXPECT_EQ(list->pageCount(), 2);
    // Each column of a row is a label of its own; the times tell the hands apart.
    auto rowShown = [&](const HandHistory::Entry& entry) {
        const auto columns = HandHistoryLayer::rowColumns(entry);
        // A row counts as shown only if the text of every column is found on the screen.
        return std::all_of(columns.begin(), columns.end(),
                           [&](const std::string& text) { return harness.isTextShown(text); });
    };
    auto timeShown = [&](const HandHistory::Entry& entry) {
        return harness.isTextShown(
            HandHistoryLayer::rowColumns(entry)[HandHistoryLayer::kWhenColumn]);
    };
    EXPECT_TRUE(rowShown(list->entries()[7]));
    EXPECT_FALSE(timeShown(list->entries()[8]));
    list->showPage(1);
    harness.frame();
    EXPECT_TRUE(rowShown(list->entries()[9]));
    EXPECT_FALSE(timeShown(list->entries()[7]));
    list->showPage(5);
    // Pages count from 0, so 1 is the last of the two, and asking for page 5 leaves the list
    // there.
    EXPECT_EQ(list->page(), 1);
    list->openRow(1);
    // Gives the change of scene time to finish before the running scene is asked for its first
    // child.
    harness.advance(1.0);
    auto* replay = dynamic_cast<HandReplayLayer*>(
        tw::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_NE(replay, nullptr);
    EXPECT_GT(replay->stepCount(), 0);
    EXPECT_TRUE(replay->verdict().isFair());
}

TEST_F(HandReplayLayerTest, TheListAndItsReplayAreWorkedByKeys) {
    for (std::uint64_t seed = 40; seed < 50; ++seed) {
        ASSERT_TRUE(sharedHandHistory().add(simulatedHand(seed)));
    }
    tw::Scene* root = tw::Scene::create();
    harness.runWithScene(root);
    // The list is pushed on top of a root scene, so that Escape has a scene to return to; the last
    // line of the test checks that it does.
    tw::Director::getInstance()->pushScene(HandHistoryLayer::scene());
    harness.advance(1.0);
    auto* list = dynamic_cast<HandHistoryLayer*>(
        tw::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->previousItem()->isVisible()) << "no page before the first";
    // One Tab for each row and one more. The hidden back arrow takes no focus, so the extra Tab
    // lands on the arrow to the next page.
    for (int n = 0; n < HandHistoryLayer::kRowsPerPage + 1; ++n) harness.pressKey(tw::KeyCode::Tab);
    EXPECT_EQ(list->keyFocusItem(), list->nextItem()) << "after the rows, the page arrow";
    harness.pressKey(tw::KeyCode::Return);
    EXPECT_EQ(list->page(), 1);
    EXPECT_FALSE(list->nextItem()->isVisible()) << "no page after the last";
    EXPECT_TRUE(list->previousItem()->isVisible());
    harness.pressKey(tw::KeyCode::Down);
    harness.pressKey(tw::KeyCode::Down);
    harness.pressKey(tw::KeyCode::Return);  // the second row of the second page
    harness.advance(1.0);
    auto* replay = dynamic_cast<HandReplayLayer*>(
        tw::Director::getInstance()->getRunningScene()->getChildren().front());
    ASSERT_NE(replay, nullptr);
    EXPECT_GT(replay->stepCount(), 0);
    // 后退, 播放 (暂停 hidden), 前进.
    for (int n = 0; n < 3; ++n) harness.pressKey(tw::KeyCode::Tab);
    // The third control steps forward, so Return moves the replay from step 0 to 1.
    harness.pressKey(tw::KeyCode::Return);
    EXPECT_EQ(replay->step(), 1);
    harness.pressKey(tw::KeyCode::Escape);
    harness.advance(1.0);
    // Compares the layer's address: Escape must bring back the very list that was left, not a
    // newly built one.
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene()->getChildren().front(), list);
    harness.pressKey(tw::KeyCode::Escape);
    harness.advance(1.0);
    EXPECT_EQ(tw::Director::getInstance()->getRunningScene(), root);
}

}  // namespace
