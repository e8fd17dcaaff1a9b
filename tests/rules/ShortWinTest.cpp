// The short win test given the tile count: seven pairs are found whatever the count, a count
// that fits other melds is reported, and hands that leave the quick way (a fifth copy, a
// wind) still get the full answer.
#include <gtest/gtest.h>

#include "Classes/rules/HandShape.h"
#include "engine/core/Precondition.h"
#include "tests/rules/HandFixture.h"

using namespace rules_test;

namespace {

struct ShortWinCase {
    const char* name;
    const char* hand;
    int nCount;
    BYTE cbWeaveCount;
    bool bWins;
    bool bReported;
};

TEST(ShortWin, AnswersAndReportsByCount) {
    const ShortWinCase cases[] = {
        {"seven pairs", "11 11 13 13 15 15 22 22 24 24 35 35 36 36", 14, 0, true, false},
        {"four melds and a pair", "11 12 13 14 15 16 17 18 19 21 21 21 35 35", 14, 0, true, false},
        {"no split", "11 13 15 17 19 21 23 25 27 29 35 36 37 37", 14, 0, false, false},
        {"pairs with a meld laid", "11 11 13 13 15 15 22 22 24 24 35 35 36 36", 14, 1, false, true},
        {"pairs on fewer tiles", "11 11 13 13 22 22 35 35", 8, 0, true, false},
        {"three melds and a meld laid", "11 12 13 14 15 16 17 18 19 21 21", 11, 1, true, false},
        {"eleven tiles without melds", "11 12 13 14 15 16 17 18 19 21 21", 11, 0, false, true},
        {"thirteen tiles", "11 12 13 14 15 16 17 18 19 21 21 21 35", 13, 0, false, false},
        {"a fifth copy as pair and triplet", "11 11 11 11 11 12 13 14 21 22 23 35 35 35", 14, 0,
         true, false},
        {"a fifth copy that does not split", "11 11 11 11 11 12 13 21 22 23 35 35 35 36", 14, 0,
         false, false},
        {"a wind pair", "11 12 13 14 15 16 17 18 19 21 22 23 31 31", 14, 0, true, false},
        {"a wind single", "11 12 13 14 15 16 17 18 19 21 22 23 31 35", 14, 0, false, false},
        {"five dragons", "11 12 13 14 15 16 17 18 19 35 35 35 35 35", 14, 0, true, false},
    };
    for (const ShortWinCase& c : cases) {
        tw::PreconditionCapture capture;
        EXPECT_EQ(HandShape::isWinningHand(counts(c.hand).data(), c.nCount, c.cbWeaveCount),
                  c.bWins)
            << c.name;
        EXPECT_EQ(capture.contains("(cbLessKindItem+cbWeaveCount)==4"), c.bReported) << c.name;
    }
}

}  // namespace
