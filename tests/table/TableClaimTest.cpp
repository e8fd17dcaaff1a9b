/*
 * Plays scripted hands on the local table server and checks what follows when a discard or an
 * added kong can be claimed. A test fixes the three hands, the banker's fourteenth tile and the
 * next draws, then sends discards and answers for the chairs. The outcome is read from the
 * messages the watching seat collects, from the server's state and from the texts of failed
 * preconditions. Play passes from chair 2 to 1 to 0 and back to 2, and the lists of draws are
 * written in that order, shifted where a pung or kong comes between.
 */
#include <algorithm>
#include <functional>

#include "tests/support/TableHands.h"
#include "tests/table/TableFixture.h"

// Claims on discards, arbitration of the answers, kongs with their payments, robbing a kong,
// declarations and kept-back triplets.

using Access = LocalGameServerTestAccess;
using TableHands::kPlainWait;
using TableHands::kPungOrWinHands;
using TableHands::kQuietChair1;
using TableHands::kQuietChair2;

namespace {

// One chair's reply to an offered discard. The cases hold two of them, because the order in which
// they arrive is under test.
struct Answer {
    WORD wChairID;
    BYTE cbOperateCode;
};

// Chair 2 makes a concealed kong of 0x17 on its third draw and then throws 0x28, on which
// chair 0 wins with all pungs and chair 1 with seven pairs.
const Tiles kTwoWinnerHands[GAME_PLAYER] = {
    {0x11, 0x11, 0x11, 0x23, 0x23, 0x23, 0x36, 0x36, 0x36, 0x18, 0x18, 0x28, 0x28},
    {0x12, 0x12, 0x14, 0x14, 0x21, 0x21, 0x25, 0x25, 0x29, 0x29, 0x35, 0x35, 0x28},
    {0x17, 0x17, 0x17, 0x28, 0x13, 0x15, 0x19, 0x22, 0x24, 0x26, 0x27, 0x37, 0x21},
};
// Chair 1 draws 0x19 and chair 0 draws 0x13, both thrown again; 0x17 gives chair 2 its fourth, and
// 0x37 is the replacement after the kong.
const Tiles kTwoWinnerDraws = {0x19, 0x13, 0x17, 0x37};

// The same shape waiting on 0x35 or 0x14 instead.
const Tiles kOtherWaitHand = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x27,
                              0x28, 0x29, 0x35, 0x35, 0x14, 0x14};
// The fourth 0x24, when drawn, makes an own-turn kong possible; the other ten tiles are singles.
const Tiles kChair2ThreeOf24 = {0x24, 0x24, 0x24, 0x13, 0x15, 0x17, 0x18,
                                0x19, 0x23, 0x25, 0x27, 0x28, 0x37};
// The pair of 0x16 is for the pung, and the single 0x37 is the tile thrown after it.
const Tiles kChair2TwoOf16 = {0x16, 0x16, 0x13, 0x15, 0x17, 0x18, 0x19,
                              0x23, 0x25, 0x27, 0x28, 0x37, 0x24};

}  // namespace

class ClaimTest : public TableTest {
  protected:
    // Chair 1 deals and throws 0x16, chair 2 pungs it and throws 0x37, chairs 1 and 0 throw
    // their draws, and chair 2 adds the drawn fourth 0x16 to its pung.
    void addKongOf16(const Tiles& chair0) {
        // The four 0x16 are used up by this script: two in chair 2's hand, one thrown by chair 1
        // and one drawn at the end. The hand passed for chair 0 must therefore hold none, and must
        // not claim the tiles thrown on the way.
        const Tiles hands[GAME_PLAYER] = {chair0, kQuietChair1, kChair2TwoOf16};
        // The pung takes no draw, so the list starts with chair 1 after chair 2's throw: 0x29 to
        // chair 1, 0x12 to chair 0, 0x16 to chair 2.
        deal(1, hands, 0x16, {0x29, 0x12, 0x16});
        ASSERT_TRUE(discard(1, 0x16));
        ASSERT_TRUE(answer(2, WIK_PENG));
        ASSERT_TRUE(discard(2, 0x37));
        ASSERT_TRUE(discard(1, 0x29));
        ASSERT_TRUE(discard(0, 0x12));
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
        // half-played hand.
        ASSERT_EQ(seat.sends.back()->cbActionMask & WIK_GANG, WIK_GANG);
        ASSERT_TRUE(answer(2, WIK_GANG, 0x16));
    }
};

TEST_F(ClaimTest, PungAnsweredBeforeAPossibleWinWaitsForTheWinner) {
    const struct {
        const char* name;
        Answer first;
        Answer second;
        bool bWon;  // else chair 1's pung is carried out
    } cases[] = {
        {"pung, then the winner passes", {1, WIK_PENG}, {0, WIK_NULL}, false},
        {"winner passes, then pung", {0, WIK_NULL}, {1, WIK_PENG}, false},
        {"pung, then the win", {1, WIK_PENG}, {0, WIK_CHI_HU}, true},
        {"win, then a late pung", {0, WIK_CHI_HU}, {1, WIK_PENG}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The seat is shared by the cases, so its results are emptied here; otherwise the count of
        // 1 below would include earlier pungs.
        seat.results.clear();
        deal(2, kPungOrWinHands, 0x37);
        ASSERT_TRUE(discard(2, 0x25));
        // The two offers do not overlap: chair 0 can only win on 0x25 and chair 1 can only pung
        // it. The order of the answers is thus the only thing that differs between cases with the
        // same outcome.
        EXPECT_EQ(Access::userAction(*server, 0), WIK_CHI_HU);
        EXPECT_EQ(Access::userAction(*server, 1), WIK_PENG);

        EXPECT_TRUE(answer(c.first.wChairID, c.first.cbOperateCode));
        if (c.first.cbOperateCode == WIK_PENG) {
            EXPECT_TRUE(seat.results.empty()) << "the pung must wait for the possible winner";
            // INVALID_CHAIR means that no chair has the turn while an answer is still awaited.
            EXPECT_EQ(server->getCurrentUser(), INVALID_CHAIR);
        }
        EXPECT_TRUE(answer(c.second.wChairID, c.second.cbOperateCode));

        EXPECT_EQ(server->isHandSettled(), c.bWon);
        EXPECT_EQ(Access::chiHuKind(*server, 0), c.bWon ? WIK_CHI_HU : WIK_NULL);
        if (!c.bWon) {
            ASSERT_EQ(seat.results.size(), 1u);
            EXPECT_EQ(seat.results[0]->wOperateUser, 1);
            EXPECT_EQ(seat.results[0]->wProvideUser, 2);
            EXPECT_EQ(seat.results[0]->cbOperateCode, WIK_PENG);
            EXPECT_EQ(server->getCurrentUser(), 1);
            EXPECT_EQ(server->getWeaveItemCount(1), 1);
        } else {
            EXPECT_TRUE(seat.results.empty());
        }
        // 0x25 is chair 2's only discard, and it leaves the pile whether it is punged or won on.
        EXPECT_EQ(server->getDiscardCount(2), 0);
        EXPECT_TRUE(server->tableIsOk());
        // The late pung, too, is taken without breaking a precondition.
        EXPECT_TRUE(preconditions.reports().empty());
    }
}

TEST_F(ClaimTest, EveryPossibleWinnerAnswersAndTheLastReachedTakesTheKongBits) {
    const struct {
        const char* name;
        Answer first;
        Answer second;
        DWORD dwWinners[GAME_PLAYER];
    } cases[] = {
        {"both win", {0, WIK_CHI_HU}, {1, WIK_CHI_HU}, {WIK_CHI_HU, WIK_CHI_HU, 0}},
        {"one passes", {0, WIK_CHI_HU}, {1, WIK_NULL}, {WIK_CHI_HU, 0, 0}},
        {"a pung loses to the other's win", {1, WIK_CHI_HU}, {0, WIK_PENG}, {0, WIK_CHI_HU, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deal(2, kTwoWinnerHands, 0x16, kTwoWinnerDraws);
        ASSERT_TRUE(discard(2, 0x16));
        ASSERT_TRUE(discard(1, 0x19));
        ASSERT_TRUE(discard(0, 0x13));
        // The kong comes right before the throw of 0x28, which is what puts the kong bits on a win
        // from that discard.
        ASSERT_TRUE(answer(2, WIK_GANG, 0x17));
        ASSERT_TRUE(discard(2, 0x28));
        EXPECT_EQ(Access::userAction(*server, 0), WIK_PENG | WIK_CHI_HU);
        EXPECT_EQ(Access::userAction(*server, 1), WIK_CHI_HU);

        EXPECT_TRUE(answer(c.first.wChairID, c.first.cbOperateCode));
        EXPECT_FALSE(server->isHandSettled()) << "the other possible winner has not answered";
        EXPECT_TRUE(answer(c.second.wChairID, c.second.cbOperateCode));
        ASSERT_TRUE(server->isHandSettled());
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            // In the third case chair 0 could win as well but asks for the pung, so its kind stays
            // 0 and only chair 1 wins.
            EXPECT_EQ(Access::chiHuKind(*server, wChairID), c.dwWinners[wChairID]);
        }
        // Stepping on from chair 2, chair 1 comes before chair 0.
        const WORD wLastReached = c.dwWinners[0] ? 0 : 1;
        // With two winners the bits go to chair 0 alone; when chair 0 does not win, chair 1 is the
        // last one reached and gets them.
        EXPECT_TRUE(Access::subRight(*server, wLastReached) & CHR_GANG_SHANG_PAO);
        if (c.dwWinners[0] && c.dwWinners[1]) {
            EXPECT_FALSE(Access::subRight(*server, 1) & CHR_GANG_SHANG_PAO);
        }
        EXPECT_TRUE(server->tableIsOk());
    }
}

TEST_F(ClaimTest, PlainWinIsOfferedOnlyWhenADeclarationOrAKongIsInvolved) {
    const Tiles plainHands[GAME_PLAYER] = {kPlainWait, kQuietChair1, kQuietChair2};
    const Tiles kongHands[GAME_PLAYER] = {kPlainWait, kQuietChair1, kChair2ThreeOf24};
    const struct {
        const char* name;
        std::function<void()> play;  // ends with chair 0 offered 0x16, or drawing it
        bool bOffered;
    } cases[] = {
        {"ordinary discard",
         [&] {
             deal(2, plainHands, 0x16);
             ASSERT_TRUE(discard(2, 0x16));
         },
         false},
        {"the discarder has declared",
         [&] {
             deal(2, plainHands, 0x16);
             ASSERT_TRUE(declare(2));
             ASSERT_TRUE(discard(2, 0x16));
         },
         true},
        {"the claimer has declared",
         [&] {
             // Chair 0 is the banker here, so it can declare before its first throw. The turn then
             // wraps to chair 2, which draws 0x16 and throws it.
             deal(0, plainHands, 0x36, {0x16});
             ASSERT_TRUE(declare(0));
             ASSERT_TRUE(discard(0, 0x36));
             ASSERT_TRUE(discard(2, 0x16));
         },
         true},
        {"the discard follows the discarder's kong",
         [&] {
             // Chair 2 needs a full round to draw the fourth 0x24. The 0x16 after it is the
             // replacement for the kong, thrown at once so that the kong still counts as just
             // made.
             deal(2, kongHands, 0x36, {0x29, 0x12, 0x24, 0x16});
             ASSERT_TRUE(discard(2, 0x36));
             ASSERT_TRUE(discard(1, 0x29));
             ASSERT_TRUE(discard(0, 0x12));
             ASSERT_TRUE(answer(2, WIK_GANG, 0x24));
             ASSERT_TRUE(discard(2, 0x16));
         },
         true},
        {"robbing an added kong", [&] { addKongOf16(kPlainWait); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ASSERTs inside play return from the lambda only, so the checks below run even after
        // a failed step.
        c.play();
        EXPECT_EQ(Access::userAction(*server, 0), c.bOffered ? WIK_CHI_HU : WIK_NULL);
        EXPECT_TRUE(preconditions.reports().empty());
    }

    // On its own draw the plain win is always offered.
    deal(2, plainHands, 0x36, {0x29, 0x16});
    // This also proves that 0x16 completes the hand, so the ordinary discard above was held back
    // by the rule and not by the tiles.
    ASSERT_TRUE(discard(2, 0x36));
    ASSERT_TRUE(discard(1, 0x29));
    // Makes sure the last message is chair 0's draw before its action mask is read.
    ASSERT_EQ(seat.sends.back()->wSendCardUser, 0);
    EXPECT_EQ(seat.sends.back()->cbActionMask, WIK_CHI_HU);
}

TEST_F(ClaimTest, AddedKongIsRobbedOrPassedOrStandsAtOnce) {
    // Robbed: the hand ends with the robber's win, the kong's payment never stands.
    addKongOf16(kPlainWait);
    ASSERT_TRUE(Access::qiangGang(*server));
    // The kong is held up like a claimed discard: no chair has the turn until chair 0 has
    // answered.
    EXPECT_EQ(server->getCurrentUser(), INVALID_CHAIR);
    ASSERT_TRUE(answer(0, WIK_CHI_HU));
    ASSERT_TRUE(server->isHandSettled());
    EXPECT_TRUE(Access::subRight(*server, 0) & CHR_QIANG_GANG);
    EXPECT_TRUE(server->tableIsOk());
    finishHand();
    EXPECT_EQ(lastEnd().wProvideUser, 2);
    // Chair 2, whose kong was robbed, pays the whole win, and chair 1 pays nothing.
    EXPECT_EQ(scores(), (std::vector<LONG>{200, 0, -200}));
    EXPECT_EQ(server->getAllGangScore(2), 0);

    // Passed by all: the replacement comes with bTail 0 and the payment stands.
    addKongOf16(kPlainWait);
    // Leaves only the messages sent after the answer, so that the replacement must be the single
    // entry.
    seat.sends.clear();
    ASSERT_TRUE(answer(0, WIK_NULL));
    ASSERT_EQ(seat.sends.size(), 1u);
    EXPECT_EQ(seat.sends[0]->wSendCardUser, 2);
    EXPECT_EQ(seat.sends[0]->bTail, 0);
    EXPECT_FALSE(Access::gangShangPao(*server));
    EXPECT_FALSE(Access::qiangGang(*server));
    EXPECT_EQ(Access::gangCount(*server), 1);
    // The added kong brings 100 from each of the two others, 200 together.
    EXPECT_EQ(server->getAllGangScore(2), 200);
    EXPECT_EQ(server->getAllGangScore(0), -100);

    // Nobody can rob it: the replacement follows at once with bTail 1.
    const size_t nSendsBefore = seat.sends.size();
    addKongOf16(kOtherWaitHand);
    // Chair 0 waits on 0x35 or 0x14, not on 0x16, so no answer is awaited and the kong is carried
    // out within the command itself.
    EXPECT_FALSE(Access::qiangGang(*server));
    ASSERT_EQ(seat.sends.size(), nSendsBefore + 4);  // three draws and the replacement
    EXPECT_EQ(seat.sends.back()->wSendCardUser, 2);
    EXPECT_EQ(seat.sends.back()->bTail, 1);
    // Unlike after the passed robbery, the flag is set here, so a win on chair 2's next throw
    // could still earn the kong bits.
    EXPECT_TRUE(Access::gangShangPao(*server));
    EXPECT_EQ(server->getAllGangScore(2), 200);
    // The pung is turned into a kong in its own place; it remains the first weave and stays open.
    EXPECT_EQ(server->getWeaveItemArray(2)[0].cbWeaveKind, WIK_GANG);
    EXPECT_EQ(server->getWeaveItemArray(2)[0].cbPublicCard, 1);
    EXPECT_TRUE(server->tableIsOk());
    EXPECT_TRUE(preconditions.reports().empty());
}

TEST_F(ClaimTest, KongPaymentsDoubleWithEveryKongInARow) {
    const Tiles hands[GAME_PLAYER] = {
        {0x11, 0x11, 0x12, 0x13, 0x14, 0x21, 0x23, 0x25, 0x27, 0x29, 0x35, 0x36, 0x37},
        {0x15, 0x16, 0x18, 0x19, 0x22, 0x22, 0x26, 0x28, 0x29, 0x35, 0x36, 0x37, 0x12},
        {0x24, 0x24, 0x24, 0x17, 0x17, 0x17, 0x13, 0x15, 0x19, 0x23, 0x25, 0x28, 0x37},
    };
    // Chairs 1 and 0 get 0x16 and 0x12, chair 2 gets its fourth 0x24. After that the list feeds
    // the replacements: 0x17, which makes the second kong, and 0x13, which is thrown.
    deal(2, hands, 0x36, {0x16, 0x12, 0x24, 0x17, 0x13});
    ASSERT_TRUE(discard(2, 0x36));
    ASSERT_TRUE(discard(1, 0x16));
    ASSERT_TRUE(discard(0, 0x12));

    // A concealed kong: both others pay 2 x 100; the next kong in a row pays double.
    ASSERT_TRUE(answer(2, WIK_GANG, 0x24));
    // Two payers at 200 each give 400. The count goes from 1 to 2 and is the factor for the next
    // kong.
    EXPECT_EQ(Access::gangScore(*server, 2), 400);
    EXPECT_EQ(Access::gangScore(*server, 0), -200);
    EXPECT_EQ(Access::gangCount(*server), 2);
    ASSERT_EQ(seat.sends.back()->cbCardData, 0x17);
    EXPECT_EQ(seat.sends.back()->bTail, 1);
    ASSERT_TRUE(answer(2, WIK_GANG, 0x17));
    // gangScore holds the latest kong only: 2 x 100 x 2 = 400 from each payer, 800 in all.
    EXPECT_EQ(Access::gangScore(*server, 2), 800);
    EXPECT_EQ(Access::gangScore(*server, 1), -400);
    // The totals add both kongs: 400 + 800 = 1200 for chair 2, and 200 + 400 = 600 paid by each of
    // the others.
    EXPECT_EQ(server->getAllGangScore(2), 1200);
    EXPECT_EQ(server->getAllGangScore(0), -600);
    EXPECT_EQ(server->getAllGangScore(1), -600);

    // An unclaimed discard ends the chain.
    ASSERT_TRUE(discard(2, 0x13));
    // With the count back at 1, a later kong would pay the single rate again.
    EXPECT_EQ(Access::gangCount(*server), 1);
    EXPECT_TRUE(server->tableIsOk());

    // A kong claimed from a discard: only the discarder pays.
    const Tiles claimHands[GAME_PLAYER] = {hands[0], hands[1], hands[2]};
    deal(1, claimHands, 0x24);
    // 0x24 is chair 1's fourteenth tile, so the very first throw meets chair 2's three and offers
    // both pung and kong.
    ASSERT_TRUE(discard(1, 0x24));
    EXPECT_EQ(Access::userAction(*server, 2), WIK_PENG | WIK_GANG);
    ASSERT_TRUE(answer(2, WIK_GANG));
    // The total is 200 and not 1400, so the new deal has dropped the payments of the hand before.
    EXPECT_EQ(server->getAllGangScore(2), 200);
    EXPECT_EQ(server->getAllGangScore(1), -200);
    EXPECT_EQ(server->getAllGangScore(0), 0);
    EXPECT_EQ(seat.sends.back()->wSendCardUser, 2);
    EXPECT_EQ(seat.sends.back()->bTail, 1);
    EXPECT_TRUE(server->tableIsOk());
}

TEST_F(ClaimTest, AnswersThatBreakTheRulesAreIgnored) {
    const struct {
        const char* name;
        std::function<bool()> send;
        const char* expression;
    } cases[] = {
        {"from a chair without an offer", [&] { return answer(2, WIK_NULL); },
         "m_cbUserAction[wChairID] != WIK_NULL"},
        {"an action not offered", [&] { return answer(1, WIK_CHI_HU); },
         "(cbOperateCode==WIK_NULL)||((m_cbUserAction[wChairID]&cbOperateCode)!=0)"},
        {"more than was offered", [&] { return answer(1, WIK_PENG | WIK_GANG); },
         "(m_cbUserAction[wChairID] & cbOperateCode) == cbOperateCode"},
        {"another tile than the offered one", [&] { return answer(1, WIK_PENG, 0x11); },
         "(cbOperateCode == WIK_NULL) || (cbOperateCard[0] == 0) || "
         "(cbOperateCard[0] == m_cbProvideCard)"},
        {"a second answer",
         [&] {
             // This first pung is valid, but it stays pending because chair 0 has not answered.
             // The second answer therefore meets a chair already marked as having responded, and
             // the pung is still not laid down.
             answer(1, WIK_PENG);
             return answer(1, WIK_NULL);
         },
         "m_bResponse[wChairID]==false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deal(2, kPungOrWinHands, 0x37);
        ASSERT_TRUE(discard(2, 0x25));
        // Only reports caused by the bad answer should count, not those of the setup.
        preconditions.clear();
        // An ignored answer still returns true, whereas the own-turn kongs in the next test are
        // refused with false. The checks after it show that the pending offer is untouched.
        EXPECT_TRUE(c.send());
        EXPECT_TRUE(preconditions.contains(c.expression));
        EXPECT_EQ(server->getCurrentUser(), INVALID_CHAIR);
        EXPECT_EQ(server->getWeaveItemCount(1), 0);
        EXPECT_EQ(Access::userAction(*server, 1), WIK_PENG);
        EXPECT_FALSE(server->isHandSettled());
    }

    // While a chair is current, another chair's answer changes nothing.
    deal(2, kPungOrWinHands, 0x37);
    preconditions.clear();
    // Chair 2 has just been dealt its fourteenth tile and has the turn, so there is no discard to
    // claim, whatever tile the answer names.
    EXPECT_TRUE(answer(1, WIK_PENG, 0x25));
    EXPECT_TRUE(
        preconditions.contains("(wChairID==m_wCurrentUser)||(m_wCurrentUser==INVALID_CHAIR)"));
    EXPECT_EQ(server->getCurrentUser(), 2);
    EXPECT_EQ(server->getWeaveItemCount(1), 0);
}

TEST_F(ClaimTest, OwnTurnKongsNeedTheirTiles) {
    const Tiles hands[GAME_PLAYER] = {kPlainWait, kQuietChair1, kChair2ThreeOf24};
    const struct {
        BYTE cbOperateCode;
        BYTE cbOperateCard;
        const char* expression;  // nullptr: refused without a report
    } cases[] = {
        {WIK_GANG, 0x13, "cbWeaveIndex!=0xFF"},  // one in hand but no pung to add it to
        {WIK_GANG, 0x11, "m_cbCardIndex[wChairID][cbCardIndex]==4"},
        {WIK_GANG, 0x40,
         "(cbOperateCode==WIK_NULL)||(cbOperateCode==WIK_CHI_HU)||(m_gameLogic->isValidCard("
         "cbOperateCard[0])==true)"},
        {WIK_PENG, 0x24, nullptr},  // not among the chair's own-turn actions
        {WIK_CHI_HU, 0, nullptr},
    };
    // The two missing-tile cases fail on different checks: 0x13, held once, is looked for among
    // the chair's pungs, while 0x11, not held at all, must be held four times. 0x40 fails earlier,
    // as no valid tile.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.cbOperateCard));
        deal(2, hands, 0x36, {0x29, 0x12, 0x24});
        ASSERT_TRUE(discard(2, 0x36));
        ASSERT_TRUE(discard(1, 0x29));
        ASSERT_TRUE(discard(0, 0x12));
        // The offer is a real kong of 0x24, so what gets refused below is the answer and not the
        // chance to make a kong.
        ASSERT_EQ(Access::userAction(*server, 2), WIK_GANG);
        preconditions.clear();
        EXPECT_FALSE(answer(2, c.cbOperateCode, c.cbOperateCard));
        if (c.expression) {
            EXPECT_TRUE(preconditions.contains(c.expression));
        } else {
            EXPECT_TRUE(preconditions.reports().empty());
        }
        EXPECT_EQ(server->getWeaveItemCount(2), 0);
        EXPECT_EQ(server->getCardIndex(2)[21], 4);  // the four 0x24 are still in hand
        EXPECT_EQ(server->getCurrentUser(), 2);
        EXPECT_TRUE(server->tableIsOk());
    }
}

// Chair 0 deals a ready hand holding triplets of 0x15 and 0x26: keeping back 0x15 leaves it
// ready, keeping back 0x26 does not.
class DeclarationTest : public TableTest {
  protected:
    // The kept-back list has to be sent between the declaration and the throw. Set drawForChair2
    // before calling, since the deal reads it.
    void declareWithKeptBack() {
        const Tiles hands[GAME_PLAYER] = {
            {0x15, 0x15, 0x15, 0x17, 0x18, 0x19, 0x19, 0x22, 0x23, 0x25, 0x26, 0x26, 0x26},
            {0x11, 0x12, 0x14, 0x16, 0x21, 0x24, 0x28, 0x29, 0x35, 0x36, 0x37, 0x13, 0x17},
            {0x11, 0x12, 0x14, 0x16, 0x21, 0x24, 0x28, 0x29, 0x35, 0x36, 0x37, 0x13, 0x18},
        };
        deal(0, hands, 0x27, {drawForChair2});
        ASSERT_TRUE(declare(0));
        // Of the three tiles listed, the chair holds triplets of 0x26 and 0x15 and no 0x11 at all.
        ASSERT_TRUE(keepBack(0, {0x26, 0x15, 0x11}));
        ASSERT_TRUE(discard(0, 0x27));
    }
    // The tile chair 2 draws after chair 0's throw, which a test can then have thrown at the
    // declared chair.
    BYTE drawForChair2 = 0x19;
};

TEST_F(DeclarationTest, DeclarationKeepsBackOnlyTripletsThatLeaveTheHandReady) {
    declareWithKeptBack();
    EXPECT_TRUE(server->isUserListen(0));
    EXPECT_EQ(Access::kouCard(*server, 0), Tiles{0x15});

    // The declaration names the chair only.
    ASSERT_EQ(seat.listens.size(), 1u);
    EXPECT_EQ(seat.listens[0]->wChairID, 0);
    EXPECT_EQ(seat.listens[0]->cbCardCount, 0);
    EXPECT_TRUE(std::all_of(std::begin(seat.listens[0]->cbCardData),
                            std::end(seat.listens[0]->cbCardData), [](BYTE b) { return b == 0; }));

    // The update after the discard shows 10 open tiles of 13: the kept-back 0x15s are hidden.
    ASSERT_EQ(seat.updates.size(), 1u);
    const GameListenCard& update = *seat.updates[0];
    EXPECT_EQ(update.wChairID, 0);
    // The count still covers the hidden tiles: 13 in hand, less three 0x15, leaves the 10 shown,
    // and unshown places read 0.
    EXPECT_EQ(update.cbCardCount, 13);
    const Tiles open(update.cbCardData, update.cbCardData + MAX_COUNT);
    EXPECT_EQ(std::count_if(open.begin(), open.end(), [](BYTE b) { return b != 0; }), 10);
    EXPECT_EQ(std::count(open.begin(), open.end(), 0x15), 0);
    EXPECT_EQ(std::count(open.begin(), open.end(), 0x26), 3);

    // A kept-back list of more than four tiles is refused.
    CMD_C_KouCard tooMany{};
    // The size of the message is correct, so the count of 5 is the one thing wrong with it.
    tooMany.cbKouCount = 5;
    EXPECT_FALSE(server->OnGameWithCommand(SUB_C_KOU_CARD, &tooMany, sizeof(tooMany), 0));
}

TEST_F(DeclarationTest, DeclaredChairClaimsOnlyAKongOfAKeptBackTriplet) {
    const struct {
        BYTE cbDiscard;
        BYTE cbOffered;
    } cases[] = {
        {0x19, WIK_NULL},  // two in hand, but no pung for a declared chair
        {0x26, WIK_NULL},  // three in hand, not kept back
        {0x15, WIK_GANG},  // the kept-back triplet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.cbDiscard));
        drawForChair2 = c.cbDiscard;
        declareWithKeptBack();
        ASSERT_TRUE(discard(2, c.cbDiscard));
        // Only the pung and kong bits are compared, as a possible win is not what this test is
        // about.
        EXPECT_EQ(Access::userAction(*server, 0) & (WIK_PENG | WIK_GANG), c.cbOffered);
    }
    // This goes on from the last case of the loop, whose 0x15 is still on offer; a case added
    // after it would change what is answered here.
    ASSERT_TRUE(answer(0, WIK_GANG));
    EXPECT_EQ(server->getWeaveItemCount(0), 1);
    // Three tiles leave the hand, 13 - 3 = 10, since the fourth 0x15 came from the discard.
    EXPECT_EQ(seat.updates.back()->cbCardCount, 10);  // the kong's tiles left the hand
    EXPECT_TRUE(server->tableIsOk());
}
