#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Classes/rules/LocalGameLogic.h"
#include "Classes/table/TileEfficiency.h"

// How many exchanges a hand is from winning, and the tiles that bring it closer.

namespace {

struct Counts {
    BYTE cbCount[MAX_INDEX] = {};
};

Counts counts(const std::string& text) {
    Counts result;
    LocalGameLogic logic;
    std::istringstream in(text);
    std::string word;
    while (in >> word) ++result.cbCount[logic.switchToCardIndex(std::stoul(word, nullptr, 16))];
    return result;
}

TEST(TileEfficiency, DistanceOfHandsFromCompleteToScattered) {
    const struct {
        const char* hand;
        BYTE cbWeaveCount;
        int nDistance;
    } cases[] = {
        {"11 12 13 14 15 16 17 18 19 21 22 23 35 35", 0, -1},  // four melds and a pair
        {"11 11 13 13 15 15 17 17 19 19 22 22 36 36", 0, -1},  // seven pairs
        {"11 12 13 14 15 16 17 18 19 21 22 35 35", 0, 0},      // waits on 23
        {"11 12 13 14 15 16 17 18 19 21 22 23 35", 0, 0},      // waits on 35
        {"11 11 13 13 15 15 17 17 19 19 22 22 36", 0, 0},      // seven pairs wait
        {"11 12 14 15 17 18 21 23 25 27 29 35 36", 0, 4},      // scattered
        {"11 12 13 35", 3, 0},                                 // three melds exposed
        {"11 13 35 36", 3, 1},
        {"11 11 11 22 22", 3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hand);
        Counts hand = counts(c.hand);
        EXPECT_EQ(TileEfficiency::distance(hand.cbCount, c.cbWeaveCount), c.nDistance);
    }
}

TEST(TileEfficiency, ImprovingTilesCountOnlyUnseenCopies) {
    // Only 23 completes 11-19, 21 22 and the 35 pair.
    Counts hand = counts("11 12 13 14 15 16 17 18 19 21 22 35 35");
    BYTE cbUnseen[MAX_INDEX] = {};
    for (BYTE i = 9; i < 27; ++i) cbUnseen[i] = 4 - hand.cbCount[i];
    for (BYTE i = 31; i < 34; ++i) cbUnseen[i] = 4 - hand.cbCount[i];
    EXPECT_EQ(TileEfficiency::improvingTiles(hand.cbCount, 0, 0, cbUnseen), 4);
    cbUnseen[20] = 1;  // three 23s gone
    EXPECT_EQ(TileEfficiency::improvingTiles(hand.cbCount, 0, 0, cbUnseen), 1);
    EXPECT_EQ(TileEfficiency::distance(hand.cbCount, 0), 0) << "the counts are left as they were";
}

}  // namespace
