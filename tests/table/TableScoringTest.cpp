/*
 * Plays fixed deals on the table server and compares the resulting hand record with expected
 * scores, win flags and next banker. A test deals first, then drives the chairs through declare,
 * discard and answer, and calls finishHand before it reads the record through lastEnd or scores.
 * The table settles the hand before the record goes out, so the two moments are checked
 * separately. Turns pass from chair 0 to 2 to 1, which fixes who draws which tile of a prepared
 * wall.
 */
#include <functional>

#include "tests/support/TableHands.h"
#include "tests/table/TableFixture.h"

// The hand record and the scores of won and drawn hands, and the next banker.

namespace {

using TableHands::kPlainWait;
using TableHands::kQuietChair1;
using TableHands::kQuietChair2;

const Tiles kQuietChair0 = {0x17, 0x18, 0x19, 0x24, 0x25, 0x26, 0x36,
                            0x36, 0x37, 0x11, 0x14, 0x21, 0x29};
// Holds no 0x3_ tile, which matters where chair 0 is dealt three each of 0x35, 0x36 and 0x37 and
// only one further copy of each exists.
const Tiles kChair2NoHonours = {0x13, 0x15, 0x17, 0x18, 0x29, 0x23, 0x25,
                                0x26, 0x27, 0x24, 0x14, 0x16, 0x21};
// Chair 0 waits on 0x15 for one suit with Ka Wu Xing (0x14 _ 0x16).
const Tiles kOneSuitKaWuXing = {0x11, 0x12, 0x13, 0x14, 0x16, 0x17, 0x18,
                                0x19, 0x12, 0x13, 0x14, 0x19, 0x19};
// Chair 0 waits on 0x14 for seven pairs of one suit.
const Tiles kOneSuitSevenPairs = {0x11, 0x11, 0x12, 0x12, 0x13, 0x13, 0x15,
                                  0x15, 0x17, 0x17, 0x19, 0x19, 0x14};

}  // namespace

class ScoringTest : public TableTest {
  protected:
    // A failed assertion here returns from this helper only, not from the calling lambda or test;
    // in the table of cases, the isHandSettled check after play() stops the test if the win did
    // not settle the hand.
    void win(WORD wChairID) { ASSERT_TRUE(answer(wChairID, WIK_CHI_HU)); }
};

TEST_F(ScoringTest, WonHandsScoreTheBaseTimesEveryMultiplier) {
    // Scores are listed by chair and build on 100. On a self-drawn win both other chairs pay the
    // full product, so the plain win is 2 x 100; on a discard the discarder alone pays and the
    // third chair stays at 0.
    const struct {
        const char* name;
        std::function<void()> play;
        std::vector<LONG> scores;
        WORD wWinner;  // the last winner: the next banker
        DWORD dwMainRight;
        DWORD dwSubRight;
    } cases[] = {
        {"plain self-drawn win",
         [&] {
             const Tiles hands[GAME_PLAYER] = {
                 kQuietChair0,
                 {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x21, 0x22, 0x23, 0x27, 0x28, 0x29, 0x35},
                 kQuietChair2};
             deal(1, hands, 0x35);
             win(1);
         },
         {-100, 200, -100},
         1,
         CHR_PI_HU | CHR_ZI_MO,
         0},
        {"one suit with Ka Wu Xing on a discard",
         [&] {
             // With 0x15 chair 0 has 11-12-13, 12-13-14, 14-15-16, 17-18-19 and the pair 19-19.
             // One suit counts 4 and the middle wait 2, so chair 2 pays 100 x 4 x 2 = 800.
             const Tiles hands[GAME_PLAYER] = {kOneSuitKaWuXing, kQuietChair1, kChair2NoHonours};
             deal(2, hands, 0x15);
             ASSERT_TRUE(discard(2, 0x15));
             win(0);
         },
         {800, 0, -800},
         0,
         CHR_PI_HU,
         CHR_QING_YI_SE | CHR_KA_WU_XING},
        {"the same from a declared discarder",
         [&] {
             // The discarder's own declaration doubles the 800 to 1600, yet the winner's flags
             // stay as in the case before: this factor shows only in the scores.
             const Tiles hands[GAME_PLAYER] = {kOneSuitKaWuXing, kQuietChair1, kChair2NoHonours};
             deal(2, hands, 0x15);
             ASSERT_TRUE(declare(2));
             ASSERT_TRUE(discard(2, 0x15));
             win(0);
         },
         {1600, 0, -1600},
         0,
         CHR_PI_HU,
         CHR_QING_YI_SE | CHR_KA_WU_XING},
        {"declared winner on a discard",
         [&] {
             const Tiles hands[GAME_PLAYER] = {kPlainWait, kQuietChair1, kQuietChair2};
             // The single prepared wall tile 0x16 is chair 2's draw after chair 0 discards, and
             // chair 2 throws it into chair 0's wait. The winner's declaration and CHR_BAO_HU
             // double once each: 100 x 2 x 2 = 400.
             deal(0, hands, 0x36, {0x16});
             ASSERT_TRUE(declare(0));
             ASSERT_TRUE(discard(0, 0x36));
             ASSERT_TRUE(discard(2, 0x16));
             win(0);
         },
         {400, 0, -400},
         0,
         CHR_PI_HU,
         CHR_MING_PAI | CHR_BAO_HU},
        {"declared winner on its own draw",
         [&] {
             const Tiles hands[GAME_PLAYER] = {kPlainWait, kQuietChair1, kQuietChair2};
             // Chair 2 draws 0x29, chair 1 draws 0x12 and chair 0 then draws its winning 0x16.
             // Without a discarder CHR_BAO_HU is absent, leaving 100 x 2 from each loser.
             deal(0, hands, 0x36, {0x29, 0x12, 0x16});
             ASSERT_TRUE(declare(0));
             ASSERT_TRUE(discard(0, 0x36));
             ASSERT_TRUE(discard(2, 0x29));
             ASSERT_TRUE(discard(1, 0x12));
             win(0);
         },
         {400, -200, -200},
         0,
         CHR_PI_HU | CHR_ZI_MO,
         CHR_MING_PAI},
        {"declared self-drawn seven pairs of one suit: 4 x 4 x 2",
         [&] {
             const Tiles hands[GAME_PLAYER] = {kOneSuitSevenPairs, kQuietChair1, kQuietChair2};
             // The first two wall tiles are thrown straight back by chairs 2 and 1, so the third,
             // 0x14, completes chair 0's seventh pair. The product is 32, and each loser pays
             // 3200.
             deal(0, hands, 0x37, {0x29, 0x29, 0x14});
             ASSERT_TRUE(declare(0));
             ASSERT_TRUE(discard(0, 0x37));
             ASSERT_TRUE(discard(2, 0x29));
             ASSERT_TRUE(discard(1, 0x29));
             win(0);
         },
         {6400, -3200, -3200},
         0,
         CHR_QI_DUI | CHR_ZI_MO,
         CHR_QING_YI_SE | CHR_MING_PAI},
        {"three dragon pungs, self-drawn",
         [&] {
             // The dealt 0x28 completes the pair beside four triplets. All triplets count 2 and
             // the three dragon triplets 8, so each loser pays 100 x 16.
             const Tiles hands[GAME_PLAYER] = {
                 {0x35, 0x35, 0x35, 0x36, 0x36, 0x36, 0x37, 0x37, 0x37, 0x12, 0x12, 0x12, 0x28},
                 kQuietChair1,
                 kChair2NoHonours};
             deal(0, hands, 0x28);
             win(0);
         },
         {3200, -1600, -1600},
         0,
         CHR_PENG_PENG | CHR_ZI_MO,
         CHR_DA_SAN_YUAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seat.ends.clear();
        c.play();
        ASSERT_TRUE(server->isHandSettled());
        EXPECT_TRUE(seat.ends.empty()) << "the hand record comes one second later";
        finishHand();
        ASSERT_EQ(seat.ends.size(), 1u);
        const GameEndInfo& end = lastEnd();
        EXPECT_EQ(scores(), c.scores);
        EXPECT_EQ(end.dwChiHuKind[c.wWinner], WIK_CHI_HU);
        EXPECT_EQ(end.dwChiHuRight[c.wWinner], c.dwMainRight);
        EXPECT_EQ(end.dwChiHuSubRight[c.wWinner], c.dwSubRight);
        // A meld stands for three tiles however it was made, so hand tiles plus three per meld
        // must come to 14, winning tile included.
        EXPECT_EQ(end.cbCardCount[c.wWinner] + 3 * server->getWeaveItemCount(c.wWinner), 14);
        EXPECT_EQ(end.wLeftUser, INVALID_CHAIR);
        // The bitwise OR is zero only if all three values are zero.
        EXPECT_EQ(end.lPiaoScore[0] | end.lPiaoScore[1] | end.lPiaoScore[2], 0);
        EXPECT_EQ(server->getBankerUser(), c.wWinner);
        EXPECT_TRUE(preconditions.reports().empty());
    }
}

TEST_F(ScoringTest, TwoWinnersEachScoreTheirOwnHandAndThePayerPaysBoth) {
    // One discarded 0x28 completes both hands: chair 0 gets a third triplet-making tile beside the
    // pair 0x18 (x 2, 200), chair 1 its seventh pair (x 4, 400). Chair 2 pays the sum, 600.
    const Tiles hands[GAME_PLAYER] = {
        {0x11, 0x11, 0x11, 0x23, 0x23, 0x23, 0x36, 0x36, 0x36, 0x18, 0x18, 0x28, 0x28},
        {0x12, 0x12, 0x14, 0x14, 0x21, 0x21, 0x25, 0x25, 0x29, 0x29, 0x35, 0x35, 0x28},
        {0x13, 0x15, 0x16, 0x17, 0x19, 0x22, 0x24, 0x26, 0x27, 0x37, 0x21, 0x15, 0x16},
    };
    deal(2, hands, 0x28);
    ASSERT_TRUE(discard(2, 0x28));
    // Chair 1's win must not close the hand while chair 0 still has its offer: the second answer
    // has to be accepted too.
    win(1);
    win(0);
    finishHand();
    const GameEndInfo& end = lastEnd();
    EXPECT_EQ(scores(), (std::vector<LONG>{200, 400, -600}));
    EXPECT_EQ(end.dwChiHuRight[0], CHR_PENG_PENG);
    EXPECT_EQ(end.dwChiHuRight[1], CHR_QI_DUI);
    EXPECT_EQ(end.wProvideUser, 2);
    EXPECT_EQ(end.cbProvideCard, 0x28);
    // Both winners hold the winning tile; the higher chair deals next.
    EXPECT_EQ(end.cbCardCount[0], 14);
    EXPECT_EQ(end.cbCardCount[1], 14);
    EXPECT_EQ(server->getBankerUser(), 1);
    EXPECT_TRUE(server->tableIsOk());
}

TEST_F(ScoringTest, DrawnHandIsPaidOnlyByTheFirstChairThatDeclared) {
    const Tiles hands[GAME_PLAYER] = {kQuietChair0, kQuietChair1, kQuietChair2};
    const struct {
        const char* name;
        bool bDeclare;
        std::vector<LONG> scores;
        BYTE bMingPai[GAME_PLAYER];
    } cases[] = {
        {"nobody declared", false, {0, 0, 0}, {0, 0, 0}},
        {"chair 2 declared first, chair 0 later", true, {100, 100, -200}, {1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deal(2, hands, 0x16);
        if (c.bDeclare) {
            ASSERT_TRUE(declare(2));
            ASSERT_TRUE(discard(2, 0x16));
            // Chair 1 throws back whatever it just drew, which brings the turn to chair 0 for the
            // later declaration. Chair 0 still receives 100, because only chair 2, the first to
            // declare, pays.
            ASSERT_TRUE(discard(1, LocalGameServerTestAccess::sendCardData(*server)));
            ASSERT_TRUE(declare(0));
        }
        playOutWall();
        finishHand();
        const GameEndInfo& end = lastEnd();
        EXPECT_EQ(end.wProvideUser, INVALID_CHAIR);
        EXPECT_EQ(scores(), c.scores);
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            EXPECT_EQ(end.dwChiHuKind[wChairID], 0u);
            EXPECT_EQ(end.bMingPai[wChairID], c.bMingPai[wChairID]);
            EXPECT_EQ(end.cbCardCount[wChairID], 13);
        }
        EXPECT_EQ(server->getBankerUser(), 2);
    }
}

TEST_F(ScoringTest, HandRecordBelongsToItsReceiverAndTheEndedHandTakesNoCommand) {
    const Tiles hands[GAME_PLAYER] = {
        {0x35, 0x35, 0x35, 0x36, 0x36, 0x36, 0x37, 0x37, 0x37, 0x12, 0x12, 0x12, 0x28},
        kQuietChair1,
        kChair2NoHonours};
    deal(0, hands, 0x28);
    ASSERT_TRUE(answer(0, WIK_CHI_HU));
    finishHand();
    ASSERT_EQ(seat.ends.size(), 1u);
    // One reference is left, the one this seat keeps, so the record stays valid for as long as the
    // seat holds it.
    EXPECT_EQ(seat.ends[0]->getReferenceCount(), 1u);  // the table released its reference
    // After the record the table still takes no command until the next hand.
    EXPECT_FALSE(discard(0, 0x28));
    // Passing still returns true after the end, unlike the refused discard, and neither call may
    // raise a precondition report.
    EXPECT_TRUE(answer(1, WIK_NULL));
    EXPECT_TRUE(preconditions.reports().empty());
}
