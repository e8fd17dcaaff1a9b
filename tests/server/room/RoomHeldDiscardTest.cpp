#include <algorithm>

#include "Classes/table/GameProtocol.h"
#include "tests/server/room/RecordingJournal.h"
#include "tests/server/room/RoomDealtTable.h"
#include "tests/server/room/TableSnapshot.h"
#include "tests/support/TableHands.h"

// The game lets a player discard right after asking for a pung, before the room has settled
// the claim. While another chair may still win on the tile, the room holds that discard and
// plays it once the pung is carried out; a discard in any other order is refused.

namespace {

using TableHands::kPungOrWinBankerCard;
using TableHands::kPungOrWinHands;

// One client command of a case: an answer to the offer, or a discard.
struct Step {
    WORD wChairID;
    bool bDiscard;
    BYTE cbValue;  // the tile discarded, or the answer's code
};

Step pung1() { return {1, false, WIK_PENG}; }
Step pass(WORD wChairID) { return {wChairID, false, WIK_NULL}; }
Step win0() { return {0, false, WIK_CHI_HU}; }
Step discard1(BYTE cbCard) { return {1, true, cbCard}; }

}  // namespace

TEST_F(RoomDealtTableTest, ADiscardSentRightAfterAPungIsPlayedOnceThePungIsSettled) {
    // Played: chair 1's 0x11 reaches the table after its pung and chair 0 draws. Refused: it
    // never does, and chair 1 is still to discard. Won: chair 0 wins on 0x25.
    enum class Outcome { Played, Refused, Won };
    const struct {
        const char* name;
        std::vector<Step> steps;
        Outcome outcome;
    } cases[] = {
        {"pung, discard, the winner passes", {pung1(), discard1(0x11), pass(0)}, Outcome::Played},
        {"the winner passes first", {pass(0), pung1(), discard1(0x11)}, Outcome::Played},
        {"pung, discard, the win takes the tile", {pung1(), discard1(0x11), win0()}, Outcome::Won},
        {"a tile the pung takes", {pung1(), discard1(0x25), pass(0)}, Outcome::Refused},
        {"a discard before the pung", {discard1(0x11), pung1(), pass(0)}, Outcome::Refused},
        // Both passed: chair 1's turn begins with its draw, and the early discard is gone.
        {"a discard after passing", {pass(1), discard1(0x11), pass(0)}, Outcome::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& chairPackets : packets) chairPackets.clear();
        preconditions.clear();
        deal(2, kPungOrWinHands, kPungOrWinBankerCard);
        discard(2, 0x25);
        ASSERT_EQ(table->server().getCurrentUser(), INVALID_CHAIR) << "the offers are open";
        for (const Step& step : c.steps) {
            if (step.bDiscard) {
                discard(step.wChairID, step.cbValue);
            } else {
                answer(step.wChairID, step.cbValue);
            }
        }
        const std::pair<WORD, BYTE> played{1, 0x11};
        const auto heard = discardsHeardBy(2);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), played),
                  c.outcome == Outcome::Played ? 1 : 0);
        EXPECT_EQ(table->server().isHandSettled(), c.outcome == Outcome::Won);
        if (c.outcome != Outcome::Won) {
            EXPECT_EQ(table->server().getCurrentUser(), c.outcome == Outcome::Played ? 0 : 1);
        }
        EXPECT_TRUE(preconditions.reports().empty()) << preconditions.reports().front().expression;
    }
}

// The held discard is written to the journal when it is played, after the answer that
// settled the claim, so a hand resumed after a crash plays it in the same place.
TEST_F(RoomDealtTableTest, AHeldDiscardIsJournaledWhereItIsPlayed) {
    RecordingJournal journal;
    deal(2, kPungOrWinHands, kPungOrWinBankerCard, {}, &journal);
    discard(2, 0x25);
    answer(1, WIK_PENG);
    discard(1, 0x11);
    answer(0, WIK_NULL);
    ASSERT_EQ(journal.hands.size(), 1u);
    std::vector<std::pair<WORD, WORD>> written;
    for (const JournalCommand& command : journal.hands[0].commands) {
        written.emplace_back(command.wChairID, command.wSubCmdID);
    }
    const std::vector<std::pair<WORD, WORD>> expected = {
        {2, SUB_C_OUT_CARD}, {1, SUB_C_OPERATE_CARD}, {0, SUB_C_OPERATE_CARD}, {1, SUB_C_OUT_CARD}};
    EXPECT_EQ(written, expected);
    EXPECT_EQ(journal.nOutOfOrder, 0);

    const std::string live = snapshotOf(table->server());
    table = std::make_unique<RoomTable>(0, settings, scheduler, *this);
    ASSERT_TRUE(table->resumeHand(journal.hands[0]));
    EXPECT_EQ(snapshotOf(table->server()), live);
}
