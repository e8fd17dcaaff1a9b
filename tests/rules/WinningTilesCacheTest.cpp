#include <gtest/gtest.h>

#include <random>

#include "Classes/rules/HandShape.h"
#include "Classes/rules/WinningTilesCache.h"
#include "tests/rules/HandFixture.h"

namespace {

using rules_test::counts;

// A hand edited in place between questions, as the table edits a chair's counts: the answer
// follows every change of a count or of the meld count, and agrees with the direct query.
TEST(WinningTilesCacheTest, FollowsEveryChangeOfTheHandItIsAskedAbout) {
    WinningTilesCache cache;
    auto hand = counts("11 12 13 14 15 16 17 18 19 21 21 35 35");
    const BYTE kBamboo9 = 17, kDots1 = 18, kRed = 31;
    EXPECT_TRUE(cache.mayWinWith(hand.data(), 0, kDots1));
    EXPECT_TRUE(cache.mayWinWith(hand.data(), 0, kRed));
    EXPECT_FALSE(cache.mayWinWith(hand.data(), 0, kBamboo9));

    hand.cbCount[kRed] = 1;  // a dragon given for a second bamboo 9: dots 1 no longer wins
    hand.cbCount[kBamboo9] = 2;
    EXPECT_EQ(cache.of(hand.data(), 0), HandShape::winningTiles(hand.data(), 0));
    EXPECT_FALSE(cache.mayWinWith(hand.data(), 0, kDots1));

    // The same ten tiles after a pung is a hand with one meld: another question.
    auto tenTiles = counts("11 12 13 14 15 16 17 18 19 35");
    EXPECT_TRUE(cache.mayWinWith(tenTiles.data(), 1, kRed));
    EXPECT_EQ(cache.of(tenTiles.data(), 1), HandShape::winningTiles(tenTiles.data(), 1));
}

TEST(WinningTilesCacheTest, AgreesWithTheDirectQueryAlongRandomExchanges) {
    std::mt19937 random(7);
    const BYTE kDealt[] = {9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                           20, 21, 22, 23, 24, 25, 26, 31, 32, 33};
    rules_test::IndexArray hand;
    for (int n = 0; n < 13;) {
        const BYTE i = kDealt[random() % std::size(kDealt)];
        if (hand.cbCount[i] < 4) ++hand.cbCount[i], ++n;
    }
    WinningTilesCache cache;
    for (int step = 0; step < 20000; ++step) {
        ASSERT_EQ(cache.of(hand.data(), 0), HandShape::winningTiles(hand.data(), 0)) << step;
        if (step % 3 != 0) continue;  // asked again about the same hand in between
        const BYTE out = kDealt[random() % std::size(kDealt)];
        const BYTE in = kDealt[random() % std::size(kDealt)];
        if (hand.cbCount[out] == 0 || hand.cbCount[in] == 4 || in == out) continue;
        --hand.cbCount[out];
        ++hand.cbCount[in];
    }
}

}  // namespace
