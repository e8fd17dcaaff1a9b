/*
 * Checks which concealed tiles openHandCards lists for the other players and how many it counts.
 * Each row gives a hand, the kinds kept back and a hidden draw. The hand goes in as counts, and
 * the list written and the count returned are compared with the row.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/rules/OpenHandCards.h"
#include "tests/rules/HandFixture.h"

using namespace rules_test;

namespace {

struct OpenHandCase {
    const char* what;
    const char* held;
    // Each kind named here hides three copies when the hand has them: four 11s show one, while two
    // 11s both stay visible.
    const char* keptBack;
    // Taken off once, before the kept-back triplets: with four 11s, a draw of 0x11 leaves three,
    // and those are hidden too.
    BYTE cbHiddenDraw;
    const char* shown;
    BYTE cbCount;
};

// The list shown is padded with zeros to MAX_COUNT; the count is of every concealed tile the
// others know of, kept-back ones included.
TEST(OpenHandCards, LeavesOutKeptBackTripletsAndAHiddenDraw) {
    const OpenHandCase cases[] = {
        {"plain", "11 12 13 21 22 23 24 25 26 27 28 35 35", "", 0,
         "11 12 13 21 22 23 24 25 26 27 28 35 35", 13},
        {"one kept back", "11 11 11 21 22 23 24 25 26 27 28 35 35", "11", 0,
         "21 22 23 24 25 26 27 28 35 35", 13},
        {"two kept back", "11 11 11 21 21 21 24 25 26 27 28 35 35", "21 11", 0,
         "24 25 26 27 28 35 35", 13},
        {"four held, three kept back", "11 11 11 11 22 23 24 25 26 27 28 35 35", "11", 0,
         "11 22 23 24 25 26 27 28 35 35", 13},
        {"kept-back triplet no longer whole", "11 11 21 22 23 24 25 26 27 28 35 35 36", "11", 0,
         "11 11 21 22 23 24 25 26 27 28 35 35 36", 13},
        {"hidden draw", "11 12 13 21 22 23 24 25 26 27 28 35 35 37", "", 0x37,
         "11 12 13 21 22 23 24 25 26 27 28 35 35", 13},
        {"hidden draw of a kept-back kind", "11 11 11 11 22 23 24 25 26 27 28 35 35 36", "11", 0x11,
         "22 23 24 25 26 27 28 35 35 36", 13},
        {"hidden draw not held", "11 12 13 21 22 23 24 25 26 27 28 35 35", "", 0x19,
         "11 12 13 21 22 23 24 25 26 27 28 35 35", 13},
        {"tiles not of the game passed over", "11 11 11 21 22 23 24 25 26 27 28 35 35", "00 4a",
         0xFF, "11 11 11 21 22 23 24 25 26 27 28 35 35", 13},
        {"empty hand", "", "", 0, "", 0},
    };
    for (const OpenHandCase& c : cases) {
        SCOPED_TRACE(c.what);
        const IndexArray held = counts(c.held);
        const std::vector<BYTE> keptBack = tiles(c.keptBack);
        BYTE cbCardData[MAX_COUNT];
        // The filler makes an unwritten slot appear as "aa" in the comparison, so the zero padding
        // must come from openHandCards itself.
        std::fill(std::begin(cbCardData), std::end(cbCardData), 0xAA);
        const BYTE cbCount =
            openHandCards(held.data(), keptBack.data(), static_cast<BYTE>(keptBack.size()),
                          c.cbHiddenDraw, cbCardData);
        std::vector<BYTE> shown = tiles(c.shown);
        shown.resize(MAX_COUNT, 0);
        EXPECT_EQ(hex(cbCardData, MAX_COUNT), hex(shown.data(), MAX_COUNT));
        EXPECT_EQ(cbCount, c.cbCount);
    }
}

}  // namespace
