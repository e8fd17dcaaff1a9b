#include <string>
#include <vector>

#include "Classes/table/ComputerPlayerLevel.h"
#include "tests/support/TableHands.h"
#include "tests/table/TableFixture.h"

// The game lets the player discard right after pressing pung, before the table has settled the
// claim. The offline table keeps a pung waiting only for a chair that may win on the same tile,
// and there that chair is a computer player, which always takes the win: whatever the player
// sent meanwhile, the hand ends with the computer's win on the tile and the player's hand as it
// was. (A discard sent before the pung is carried out is refused: were that win ever passed,
// the pung would leave the player's turn without the discard the player already made.)

using Access = LocalGameServerTestAccess;

namespace {

// Chair 1 deals and throws 0x25, its one tile outside a set; chair 0 may pung it and chair 2
// win on it (a Ka Wu Xing).
const Tiles kEarlyDiscardHands[GAME_PLAYER] = {
    TableHands::kPungOrWinHands[1],
    {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x22, 0x22, 0x37, 0x37},
    TableHands::kPungOrWinHands[0],
};
constexpr BYTE kThrownCard = 0x25;
constexpr BYTE kEarlyDiscard = 0x11;

// One command of the player at chair 0: an answer to the offer, or a discard.
struct Step {
    bool bDiscard;
    BYTE cbValue;  // the tile discarded, or the answer's code
};
constexpr Step kPung{false, WIK_PENG};
constexpr Step kPass{false, WIK_NULL};
constexpr Step kDiscard{true, kEarlyDiscard};

class EarlyDiscardTest : public TableTest {
  protected:
    // Seats computer players at chairs 1 and 2, deals, and runs the table's clock until the
    // banker's first discard is out.
    void dealToComputers(ComputerPlayerLevel level) {
        for (WORD wChairID = 1; wChairID < GAME_PLAYER; ++wChairID) {
            server->setComputerSeat(wChairID, level);
        }
        seat.outs.clear();
        seat.results.clear();
        seat.ends.clear();
        deal(1, kEarlyDiscardHands, kThrownCard);
        runClockUntil([this] { return !seat.outs.empty(); });
    }
    // Advances the table's clock in steps until the condition holds (a minute at the most).
    template <class Condition>
    void runClockUntil(Condition condition) {
        for (int nStep = 0; nStep < 120 && !condition(); ++nStep) scheduler.update(0.5f);
    }
    BYTE heldBy(WORD wChairID, BYTE cbCardData) const {
        LocalGameLogic gameLogic;
        return server->getCardIndex(wChairID)[gameLogic.switchToCardIndex(cbCardData)];
    }
};

}  // namespace

TEST_F(EarlyDiscardTest, AComputerThatMayWinTakesTheTileWhateverThePlayerSentMeanwhile) {
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"pung, then a discard at once", {kPung, kDiscard}},
        {"pung, then two discards", {kPung, kDiscard, kDiscard}},
        {"a discard, then pung", {kDiscard, kPung}},
        {"pass, then a discard", {kPass, kDiscard}},
    };
    for (const ComputerPlayerLevel level :
         {ComputerPlayerLevel::Normal, ComputerPlayerLevel::Strong}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(nameOfComputerPlayerLevel(level)) + ": " + c.name);
            dealToComputers(level);
            ASSERT_EQ(seat.outs.size(), 1u);
            ASSERT_EQ(seat.outs[0]->wOutCardUser, 1);
            ASSERT_EQ(seat.outs[0]->cbOutCardData, kThrownCard);
            ASSERT_EQ(Access::userAction(*server, 0), WIK_PENG);
            ASSERT_EQ(Access::userAction(*server, 2) & WIK_CHI_HU, WIK_CHI_HU);

            for (const Step& step : c.steps) {
                if (step.bDiscard) {
                    discard(0, step.cbValue);
                } else {
                    answer(0, step.cbValue);
                }
            }
            EXPECT_FALSE(server->isHandSettled()) << "the computer has not answered yet";
            runClockUntil([this] { return server->isHandSettled(); });

            ASSERT_TRUE(server->isHandSettled());
            EXPECT_EQ(Access::chiHuKind(*server, 2), WIK_CHI_HU);
            EXPECT_EQ(seat.outs.size(), 1u) << "the player's discard reached the table";
            EXPECT_TRUE(seat.results.empty()) << "the pung was carried out";
            EXPECT_EQ(heldBy(0, kThrownCard), 2);
            EXPECT_EQ(heldBy(0, kEarlyDiscard), 1);
            EXPECT_TRUE(server->tableIsOk());
            finishHand();
            ASSERT_EQ(seat.ends.size(), 1u);
            EXPECT_EQ(lastEnd().dwChiHuKind[2], WIK_CHI_HU);
            EXPECT_EQ(lastEnd().wProvideUser, 1);
            EXPECT_EQ(lastEnd().cbProvideCard, kThrownCard);
        }
    }
}
