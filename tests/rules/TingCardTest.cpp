/*
 * Checks the answers about ready hands: whether a hand about to discard can be left waiting for a
 * winning tile, and which triplets may be kept back while it stays ready. One table of hands
 * drives the short form, the chair form and EnumeratedAnswers, so all three must agree. Later
 * tests cover the flags stored for a chair, putting a single triplet aside, and refused arguments.
 */
#include <gtest/gtest.h>

#include "Classes/rules/EnumeratedAnswers.h"
#include "Classes/rules/LocalGameLogic.h"
#include "engine/core/Precondition.h"
#include "tests/rules/HandFixture.h"

using namespace rules_test;

namespace {

struct ReadyCase {
    const char* name;
    const char* hand;  // about to discard
    const char* melds;
    bool bReady;
    const char* kept;  // what analyseCouCard keeps back
};

// For the four 11s, putting three aside leaves 11 12 13, 21 22 23, 27 28, 35 35 and 36; discarding
// 36 then waits on 26 or 29. The last row repeats the seven pairs hand with a meld laid, which
// rules that pattern out.
const ReadyCase kReadyCases[] = {
    {"straight with a two-way wait", "11 12 13 14 15 16 17 18 19 21 21 22 23 35", "", true, ""},
    {"dragon pairs after keeping the triplet", "11 11 11 22 23 24 25 26 27 35 35 36 37 37", "",
     true, "11"},
    {"triplet needed in a sequence is not kept", "11 11 11 12 13 19 21 22 23 27 28 35 35 35", "",
     true, "35"},
    {"a four is a triplet candidate", "11 11 11 11 12 13 21 22 23 27 28 35 35 36", "", true, "11"},
    {"already winning", "11 12 13 14 15 16 17 18 19 21 21 21 35 35", "", true, "21"},
    {"two triplets kept together", "11 11 11 22 22 22 15 16 17 25 26 27 29 35", "", true, "11 22"},
    {"seven pairs wait", "11 11 13 13 15 15 17 17 21 21 24 24 29 36", "", true, ""},
    {"with melds", "22 23 24 29 35", "peng:11 gang:17 peng:36", true, ""},
    {"scattered", "11 13 15 17 19 21 23 25 27 29 35 36 37 12", "", false, ""},
    {"two pairs short", "11 11 13 13 15 15 17 17 21 21 24 24 29 36", "peng:35", false, ""},
};

TEST(ReadyHand, AnswersAndKeptBackTriplets) {
    LocalGameLogic logic;
    for (const auto& c : kReadyCases) {
        auto hand = counts(c.hand);
        auto weave = melds(c.melds);
        auto before = hand.cbCount;
        EXPECT_EQ(logic.analyseTingCard(hand.data(), weave.data(), weave.size()),
                  c.bReady ? WIK_LISTEN : WIK_NULL)
            << c.name;
        tagKouCardResult result = {};
        BYTE cbAnswer = logic.analyseCouCard(hand.data(), weave.data(), weave.size(), result);
        EXPECT_EQ(hex(result.cbCardData, result.cbCardCount), c.kept) << c.name;
        // Both flags are set together when at least one triplet can be kept back, otherwise the
        // answer is 0, even for a ready hand.
        EXPECT_EQ(cbAnswer, result.cbCardCount ? (WIK_LISTEN | WIK_CHI_HU) : 0) << c.name;
        // The hand is passed as a writable array, so any tile moved during the analysis must be
        // back in place afterwards.
        EXPECT_EQ(hand.cbCount, before) << c.name;
    }
}

TEST(ReadyHand, ChairFormAgreesWithTheShortForm) {
    LocalGameLogic logic;
    EnumeratedAnswers slow(logic);
    for (const auto& c : kReadyCases) {
        auto hand = counts(c.hand);
        auto weave = melds(c.melds);
        BYTE cbExpected = c.bReady ? WIK_LISTEN : WIK_NULL;
        EXPECT_EQ(logic.analyseTingCard(hand.data(), weave.data(), weave.size(), 1), cbExpected)
            << c.name;
        EXPECT_EQ(slow.analyseTingCard(hand.data(), weave.data(), weave.size()), cbExpected)
            << c.name;
    }
}

TEST(ReadyHand, ChairFormLeavesTheFlagsOfTheFirstWinningTile) {
    // Discarding 11 first leaves an all-pung wait on 37, so the chair is left all-pung and no
    // longer sees a 4-5-6; the short form leaves the flags alone.
    LocalGameLogic logic;
    auto hand = counts("11 22 22 22 25 25 25 36 36 36 37 14 14 14");
    // Describes the sequence 14 15 16 by its left tile; 0x15 below is its middle.
    tagAnalyseItem item = {};
    item.cbWeaveKind[0] = WIK_LEFT;
    item.cbCenterCard[0] = 0x14;
    // Runs before the chair form on purpose: the first isKWQ check shows that chair 2 is unchanged
    // by it, the second that the chair form changed it.
    logic.analyseTingCard(hand.data(), nullptr, 0);
    EXPECT_TRUE(logic.isKWQ(0, item, 0x15, 2));
    EXPECT_EQ(logic.analyseTingCard(hand.data(), nullptr, 0, 2), WIK_LISTEN);
    EXPECT_FALSE(logic.isKWQ(0, item, 0x15, 2));
}

struct MingGangCase {
    const char* name;
    const char* hand;
    BYTE cbRemoveCount;
    BYTE cbRemoveCard;
    bool bReady;
};

TEST(KeptBackRegistration, AcceptsTripletsThatKeepTheHandReady) {
    // With the 35s aside and 19 discarded, 11 11, 11 12 13, 21 22 23 and 27 28 wait on 26 or 29.
    // With the 11s aside, 12 13 and 27 28 both lack a tile, so one draw cannot finish the hand.
    const MingGangCase cases[] = {
        {"dragon triplet aside", "11 11 11 12 13 19 21 22 23 27 28 35 35 35", 3, 0x35, true},
        {"triplet used in a sequence", "11 11 11 12 13 19 21 22 23 27 28 35 35 35", 3, 0x11, false},
        {"a four of which three go aside", "11 11 11 11 12 13 21 22 23 27 28 35 35 36", 3, 0x11,
         true},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        auto hand = counts(c.hand);
        auto before = hand.cbCount;
        // IsMingGang takes the index of the kind, not its tile byte.
        BYTE cbIndex = logic.switchToCardIndex(c.cbRemoveCard);
        EXPECT_EQ(logic.IsMingGang(hand.data(), nullptr, 0, c.cbRemoveCount, cbIndex, 0, false),
                  c.bReady)
            << c.name;
        EXPECT_EQ(hand.cbCount, before) << c.name;
    }
}

TEST(ReadyRefusals, ReportInsteadOfCorrupting) {
    LocalGameLogic logic;
    auto hand = counts("11 11 12 13 19 21 22 23 27 28 35 35 35 36");
    tw::PreconditionCapture capture;
    // Index 9 is tile 11, held twice here, so three cannot be put aside.
    EXPECT_FALSE(logic.IsMingGang(hand.data(), nullptr, 0, 3, 9, 0, false));
    EXPECT_TRUE(capture.contains("cbCardIndex[cbRemoveIndex]>=cbRemoveCount"));
    EXPECT_FALSE(logic.IsMingGang(hand.data(), nullptr, 0, 3, MAX_INDEX, 0, false));
    EXPECT_TRUE(capture.contains("cbRemoveIndex<MAX_INDEX"));
    EXPECT_EQ(logic.analyseTingCard(hand.data(), nullptr, 0, GAME_PLAYER), WIK_NULL);
    EXPECT_TRUE(capture.contains("wChairID<GAME_PLAYER"));

    // Drops the earlier reports, so the checks that follow can only match new ones.
    capture.clear();
    tagKouCardResult result = {};
    auto five = melds("peng:11 peng:12 peng:13 peng:14 peng:15");
    EXPECT_EQ(logic.analyseCouCard(hand.data(), five.data(), five.size(), result), WIK_NULL);
    EXPECT_TRUE(capture.contains("cbWeaveCount<=MAX_WEAVE"));
    EXPECT_EQ(result.cbCardCount, 0);

    capture.clear();
    // Fourteen concealed tiles already make four melds and a pair, so a laid meld would be a
    // fifth.
    auto weave = melds("peng:29");
    EXPECT_EQ(logic.analyseTingCard(hand.data(), weave.data(), weave.size()), WIK_NULL);
    EXPECT_TRUE(capture.contains("(cbLessKindItem+cbWeaveCount)==4"));
}

}  // namespace
