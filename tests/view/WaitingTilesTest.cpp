// The waits of a ready hand and how many of each the own chair has not seen, against cases
// worked out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/view/WaitingTiles.h"
#include "tests/view/WaitText.h"

namespace {

using Tiles = std::vector<std::uint8_t>;

// A chair's sight: its concealed tiles, its own melds (whole pungs or kongs) and the tiles it
// sees elsewhere on the table (discards, other seats' melds and opened hands).
TableSight sightOf(const Tiles& concealed, const Tiles& melds, const Tiles& elsewhere) {
    TableSight sight;
    for (std::uint8_t card : concealed) TileKinds::add(sight.concealed, card);
    for (std::uint8_t card : melds) TileKinds::add(sight.ownMelds, card);
    for (std::uint8_t n : sight.ownMelds) sight.meldCount += n >= 3 ? 1 : 0;
    sight.seen = sight.concealed;
    for (std::uint8_t card : melds) TileKinds::add(sight.seen, card);
    for (std::uint8_t card : elsewhere) TileKinds::add(sight.seen, card);
    return sight;
}

struct WaitCase {
    const char* name;
    Tiles concealed;
    Tiles melds;
    Tiles elsewhere;
    std::vector<WaitingTile> expected;
};

const WaitCase kCases[] = {
    // 24-28 reads as 24 25 26 + 27 28, 26 27 28 + 24 25, or with a 23 as 23 24 25 + 26 27 28.
    {"three-way wait, two of one wait discarded",
     {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x35, 0x35},
     {},
     {0x29, 0x29, 0x17},
     {{0x23, 3}, {0x26, 3}, {0x29, 2}}},
    {"single wait on a dragon, two in discards and melds elsewhere",
     {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x37},
     {},
     {0x37, 0x37},
     {{0x37, 1}}},
    {"a wait whose every other copy is in sight is still shown, with none left",
     {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x37},
     {},
     {0x37, 0x37, 0x37},
     {{0x37, 0}}},
    {"seven pairs waiting on its last pair",
     {0x11, 0x11, 0x12, 0x12, 0x21, 0x21, 0x23, 0x23, 0x25, 0x25, 0x35, 0x35, 0x36},
     {},
     {},
     {{0x36, 3}}},
    // The fourth copy of the own pung completes the hand; three of it are the chair's own.
    {"own pung of a wait counts as seen",
     {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x35, 0x35},
     {0x29, 0x29, 0x29},
     {},
     {{0x23, 3}, {0x26, 3}, {0x29, 1}}},
    {"no fifth copy: a hand holding all four of its only wait waits on nothing",
     {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x35, 0x35, 0x35, 0x11, 0x11, 0x11, 0x11},
     {},
     {},
     {}},
    {"a hand that is not ready",
     {0x11, 0x13, 0x15, 0x17, 0x19, 0x21, 0x23, 0x25, 0x27, 0x29, 0x35, 0x36, 0x37},
     {},
     {0x11},
     {}},
    {"a hand of the wrong size has no waits",
     {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26},
     {},
     {},
     {}},
};

TEST(WaitingTiles, WaitsAndUnseenCountsOfHandWorkedHands) {
    for (const WaitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<WaitingTile> waits =
            WaitingTiles::of(sightOf(c.concealed, c.melds, c.elsewhere));
        EXPECT_EQ(describeWaits(waits), describeWaits(c.expected));
    }
}

TEST(WaitingTiles, AfterDiscardAnswersForTheHandLessThatTile) {
    // The three-way wait above with a 37 drawn: discarding the 37 keeps the wait, discarding
    // the 11 breaks the hand, a tile not in the hand gives nothing.
    const Tiles hand = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x24,
                        0x25, 0x26, 0x27, 0x28, 0x35, 0x35, 0x37};
    const TableSight sight = sightOf(hand, {}, {0x29});
    EXPECT_EQ(describeWaits(WaitingTiles::afterDiscard(sight, 0x37)), "23:3 26:3 29:3 ");
    EXPECT_EQ(describeWaits(WaitingTiles::afterDiscard(sight, 0x11)), "");
    EXPECT_EQ(describeWaits(WaitingTiles::afterDiscard(sight, 0x19)), "");
    // The discarded tile stays in sight (it lies among the discards next).
    const TableSight pair = sightOf(
        {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x37, 0x36}, {},
        {});
    EXPECT_EQ(describeWaits(WaitingTiles::afterDiscard(pair, 0x36)), "37:3 ");
    EXPECT_EQ(describeWaits(WaitingTiles::afterDiscard(pair, 0x37)), "36:3 ");
    // A 13-tile hand has no discard to preview.
    EXPECT_EQ(describeWaits(WaitingTiles::afterDiscard(sightOf(kCases[0].concealed, {}, {}), 0x35)),
              "");
}

}  // namespace
