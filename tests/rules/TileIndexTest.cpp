/*
 * Checks the basic tile operations of LocalGameLogic: validity, conversion between tile bytes and
 * array indexes, shuffling, and taking tiles off a hand. Refused input is tested from two sides:
 * the returned value or untouched array, and the failed expression that PreconditionCapture
 * collected. The shuffle tests that seed the program's random source switch it back to the strong
 * one before they end, since that source is shared between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Classes/rules/LocalGameLogic.h"
#include "engine/core/Precondition.h"
#include "engine/core/Random.h"
#include "tests/rules/HandFixture.h"

using namespace rules_test;

namespace {

struct ValidityCase {
    BYTE cbCard;
    bool bValid;
};

// The high half of the byte is the row and the low half the value. Rows 0 to 2 end at value 9, so
// 0x0A fails, while row 3 runs on to 0x3F. Value 0 is invalid in every row tested.
TEST(TileValidity, FollowsSuitAndValueRanges) {
    const ValidityCase cases[] = {
        {0x01, true},  {0x09, true},  {0x11, true},  {0x19, true},  {0x29, true},  {0x31, true},
        {0x35, true},  {0x3F, true},  {0x00, false}, {0x0A, false}, {0x10, false}, {0x1A, false},
        {0x20, false}, {0x2A, false}, {0x30, false}, {0x40, false}, {0x41, false}, {0xFF, false},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        EXPECT_EQ(logic.isValidCard(c.cbCard), c.bValid) << std::hex << int(c.cbCard);
    }
}

struct IndexCase {
    BYTE cbCard;
    BYTE cbIndex;
};

// The index is row * 9 + value - 1: 0x21 gives 18 + 0 = 18, 0x35 gives 27 + 4 = 31, and 0x3F gives
// 27 + 14 = 41, the last index.
TEST(TileIndex, ConvertsBothWays) {
    const IndexCase cases[] = {
        {0x01, 0},  {0x09, 8},  {0x11, 9},  {0x19, 17}, {0x21, 18}, {0x29, 26},
        {0x31, 27}, {0x35, 31}, {0x36, 32}, {0x37, 33}, {0x3F, 41},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        EXPECT_EQ(logic.switchToCardIndex(c.cbCard), c.cbIndex) << std::hex << int(c.cbCard);
        EXPECT_EQ(logic.switchToCardData(c.cbIndex), c.cbCard) << int(c.cbIndex);
    }
}

// Covers the indexes between the range ends listed above; a gap or overlap between two rows would
// break the round trip.
TEST(TileIndex, EveryIndexRoundTrips) {
    LocalGameLogic logic;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        BYTE cbCard = logic.switchToCardData(i);
        EXPECT_TRUE(logic.isValidCard(cbCard)) << int(i);
        EXPECT_EQ(logic.switchToCardIndex(cbCard), i);
    }
}

TEST(TileIndex, RefusesWhatHasNoIndex) {
    LocalGameLogic logic;
    tw::PreconditionCapture capture;
    // The refusal value is one past the last index, so callers have to compare it with MAX_INDEX
    // before using it on an array. The opposite conversion refuses with 0, which is not a valid
    // tile.
    EXPECT_EQ(logic.switchToCardIndex(0x30), MAX_INDEX);
    EXPECT_TRUE(capture.contains("isValidCard(cbCardData)"));
    EXPECT_EQ(logic.switchToCardData(MAX_INDEX), 0);
    EXPECT_TRUE(capture.contains("cbCardIndex<MAX_INDEX"));
    // Each of the two refusals must report once and no more.
    ASSERT_EQ(capture.reports().size(), 2u);
    EXPECT_EQ(capture.reports()[0].source, "Classes/LocalGameLogic");
}

TEST(TileList, CountsTilesAfterClearingTheArray) {
    LocalGameLogic logic;
    auto hand = tiles("35 11 11 29 35 35");
    BYTE cbIndex[MAX_INDEX];
    // Starts from stale counts: unless the call clears the array, 0x11 would end at 9 instead of
    // 2.
    std::fill(cbIndex, cbIndex + MAX_INDEX, 7);
    EXPECT_EQ(logic.switchToCardIndex(hand.data(), hand.size(), cbIndex), 6);
    EXPECT_EQ(cbIndex[9], 2);
    EXPECT_EQ(cbIndex[26], 1);
    EXPECT_EQ(cbIndex[31], 3);
    // Three kinds are held (11, 29 and 35), so the other entries must all be zero.
    EXPECT_EQ(std::count(cbIndex, cbIndex + MAX_INDEX, 0), MAX_INDEX - 3);
}

TEST(TileList, SkipsAndReportsAnInvalidTile) {
    LocalGameLogic logic;
    auto hand = tiles("11 30 12");
    BYTE cbIndex[MAX_INDEX];
    tw::PreconditionCapture capture;
    logic.switchToCardIndex(hand.data(), hand.size(), cbIndex);
    EXPECT_TRUE(capture.contains("isValidCard(cbCardData[i])"));
    // The invalid 0x30 stands between two valid tiles, so a sum of 2 shows that the loop went on
    // after skipping it.
    EXPECT_EQ(cbIndex[9] + cbIndex[10], 2);
}

TEST(TileList, WritesSortedTilesOfAFullHand) {
    LocalGameLogic logic;
    auto hand = counts("37 21 11 19 35 11 22 23 24 25 26 27 28 29");
    BYTE cbCard[MAX_COUNT] = {};
    // The tiles come out in index order, whatever order the hand was written in, because the count
    // array keeps no order of its own.
    ASSERT_EQ(logic.switchToCardData(hand.data(), cbCard), 14);
    EXPECT_EQ(hex(cbCard, 14), "11 11 19 21 22 23 24 25 26 27 28 29 35 37");
}

TEST(TileList, NeverWritesAFifteenthTile) {
    LocalGameLogic logic;
    auto hand = counts("11 11 11 12 12 12 13 13 13 14 14 14 15 15 16");
    BYTE cbCard[MAX_COUNT + 1] = {};
    // A guard byte behind the MAX_COUNT entries the call may fill. The hand has 15 tiles, so a
    // write without a limit would replace it.
    cbCard[MAX_COUNT] = 0xEE;
    tw::PreconditionCapture capture;
    EXPECT_EQ(logic.switchToCardData(hand.data(), cbCard), MAX_COUNT);
    EXPECT_TRUE(capture.contains("cbPosition<MAX_COUNT"));
    EXPECT_EQ(cbCard[MAX_COUNT], 0xEE);
}

std::map<BYTE, int> tally(const BYTE* cbCard, int nCount) {
    std::map<BYTE, int> result;
    for (int i = 0; i < nCount; ++i) ++result[cbCard[i]];
    return result;
}

TEST(Shuffle, DealsEveryTileOfTheDeckOnce) {
    LocalGameLogic logic;
    tw::seedRandom(7);
    BYTE cbWall[MAX_REPERTORY] = {};
    logic.randCardData(cbWall, MAX_REPERTORY);
    auto kinds = tally(cbWall, MAX_REPERTORY);
    // 21 kinds at four copies each: nine values in each of rows 1 and 2, plus 35, 36 and 37.
    ASSERT_EQ(kinds.size(), 21u);
    for (const auto& [cbCard, nCount] : kinds) {
        EXPECT_EQ(nCount, 4) << std::hex << int(cbCard);
        BYTE cbValue = cbCard & 0x0F;
        bool bDealt =
            ((cbCard >> 4) == 1 || (cbCard >> 4) == 2) || (cbCard >= 0x35 && cbCard <= 0x37);
        EXPECT_TRUE(bDealt && cbValue >= 1 && cbValue <= 9) << std::hex << int(cbCard);
    }
    // Ends the seeded sequence, so later tests do not draw from it.
    tw::useStrongRandom();
}

TEST(Shuffle, DrawsFromTheProgramsRandomSource) {
    LocalGameLogic logic;
    BYTE cbFirst[MAX_REPERTORY], cbAgain[MAX_REPERTORY], cbOther[MAX_REPERTORY];
    // The same seed must repeat the whole wall and another seed must change it, which holds only
    // if the shuffle takes its numbers from this source.
    tw::seedRandom(42);
    logic.randCardData(cbFirst, MAX_REPERTORY);
    tw::seedRandom(42);
    logic.randCardData(cbAgain, MAX_REPERTORY);
    tw::seedRandom(43);
    logic.randCardData(cbOther, MAX_REPERTORY);
    tw::useStrongRandom();
    EXPECT_TRUE(std::equal(cbFirst, cbFirst + MAX_REPERTORY, cbAgain));
    EXPECT_FALSE(std::equal(cbFirst, cbFirst + MAX_REPERTORY, cbOther));
}

TEST(Shuffle, ShortCountPermutesTheStartOfTheDeck) {
    LocalGameLogic logic;
    BYTE cbPart[9] = {};
    logic.randCardData(cbPart, 9);
    // Sorting removes the random order, so no seed is needed: only the first nine tiles of the
    // unshuffled deck may appear, whatever their order.
    std::sort(cbPart, cbPart + 9);
    EXPECT_EQ(hex(cbPart, 9), "11 12 13 14 15 16 17 18 19");
}

TEST(Shuffle, RefusesMoreTilesThanTheDeckHolds) {
    LocalGameLogic logic;
    BYTE cbWall[MAX_REPERTORY + 1] = {};
    tw::PreconditionCapture capture;
    logic.randCardData(cbWall, MAX_REPERTORY + 1);
    EXPECT_TRUE(capture.contains("cbMaxCount<=MAX_REPERTORY"));
    // The array starts as zeros, and all of them must remain: the request is refused before any
    // tile is written.
    EXPECT_EQ(std::count(cbWall, cbWall + MAX_REPERTORY + 1, 0), MAX_REPERTORY + 1);
}

TEST(RemoveCard, TakesOneTileOff) {
    LocalGameLogic logic;
    auto hand = counts("11 11 35");
    EXPECT_TRUE(logic.removeCard(hand.data(), 0x11));
    EXPECT_EQ(hand[9], 1);
    EXPECT_EQ(hand[31], 1);
}

struct RefusedRemoval {
    BYTE cbCard;
    // The expressions expected in the order they are reported. A tile that is valid but not held
    // gives two reports, an invalid one stops after the first.
    std::vector<std::string> expressions;
};

TEST(RemoveCard, RefusesWithoutChangingTheArray) {
    const RefusedRemoval cases[] = {
        {0x12, {"cbCardIndex[switchToCardIndex(cbRemoveCard)]>0", "false"}},
        {0x30, {"isValidCard(cbRemoveCard)"}},
        {0x00, {"isValidCard(cbRemoveCard)"}},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        auto hand = counts("11 11 35");
        // A copy of all the counts, so a change at any index is noticed and not just one at the
        // tile asked for.
        auto before = hand.cbCount;
        tw::PreconditionCapture capture;
        EXPECT_FALSE(logic.removeCard(hand.data(), c.cbCard));
        EXPECT_EQ(hand.cbCount, before);
        ASSERT_EQ(capture.reports().size(), c.expressions.size()) << std::hex << int(c.cbCard);
        for (size_t k = 0; k < c.expressions.size(); ++k) {
            EXPECT_EQ(capture.reports()[k].expression, c.expressions[k]);
        }
    }
}

TEST(RemoveCardList, TakesAllOrNothing) {
    LocalGameLogic logic;
    auto hand = counts("11 11 12 35");
    // The list is in a different order from the hand, and one of the two 11s must stay behind.
    auto all = tiles("35 11 12");
    EXPECT_TRUE(logic.removeCard(hand.data(), all.data(), all.size()));
    EXPECT_EQ(hand.cbCount, counts("11").cbCount);
}

struct RefusedListRemoval {
    const char* list;
    const char* failing;
};

// Tiles are taken one by one, so a late failure has to put the earlier ones back. With "11 11 11"
// against two held, both 11s are gone when the third fails, and the hand must still end as it
// began.
TEST(RemoveCardList, RestoresTheTilesTakenBeforeAFailure) {
    const RefusedListRemoval cases[] = {
        {"11 11 11", "cbCardIndex[switchToCardIndex(cbRemoveCard[i])]>0"},
        {"11 35 36", "cbCardIndex[switchToCardIndex(cbRemoveCard[i])]>0"},
        {"11 11 40", "isValidCard(cbRemoveCard[i])"},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        auto hand = counts("11 11 35");
        auto before = hand.cbCount;
        auto list = tiles(c.list);
        tw::PreconditionCapture capture;
        EXPECT_FALSE(logic.removeCard(hand.data(), list.data(), list.size())) << c.list;
        EXPECT_EQ(hand.cbCount, before) << c.list;
        EXPECT_TRUE(capture.contains(c.failing)) << c.list;
        EXPECT_TRUE(capture.contains("false")) << c.list;
    }
}

}  // namespace
