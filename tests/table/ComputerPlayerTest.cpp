/*
 * Feeds one computer player the events a table would send and checks the seat commands it answers
 * with. The fixture's helpers build the events, the test moves the scheduler's clock by hand, and
 * the recording target keeps what the player sends, in order. Most tests reuse that path: start a
 * hand, draw or offer a tile, advance the time, then compare the commands. Since the record grows
 * until it is cleared, a test that plays several hands or draws empties it in between.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

// The computer player's decisions, watched through the seat commands it sends.

using Tiles = std::vector<BYTE>;

// Writes the player's private count of declared opponents waiting for a tile, so that a test can
// set up any count without playing those opponents. The count is replaced, not added to.
class LocalGameAIProcessTestAccess {
  public:
    static void hear(LocalGameAIProcess& player, BYTE cbCardData, BYTE cbCount) {
        player.m_cbHeardCard[LocalGameLogic().switchToCardIndex(cbCardData)] = cbCount;
    }
};

namespace {

struct Command {
    WORD wSubCmdID;
    Tiles body;
};

class RecordingTarget : public GameCommandTarget {
  public:
    // Copies the body's bytes, so the record does not depend on the sender's buffer, and accepts
    // every command by returning true.
    bool OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize,
                           WORD wChairID) override {
        const auto* pBytes = static_cast<const BYTE*>(pData);
        commands.push_back({wSubCmdID, Tiles(pBytes, pBytes + wDataSize)});
        chairs.push_back(wChairID);
        return true;
    }
    std::vector<Command> commands;
    std::vector<WORD> chairs;
};

// Must differ from 0, because start() names chair 0 as the banker when the player is not.
constexpr WORD kChair = 1;

}  // namespace

class ComputerPlayerTest : public ::testing::Test {
  protected:
    ComputerPlayerTest()
        : player(LocalGameAIProcess::gameAIWithTarget(&target, kChair, scheduler)) {}

    // Deals the player its tiles: 14 as the banker (it then discards after 12 s), else 13.
    void start(const Tiles& tiles, bool bBanker) {
        auto info = tw::RefPtr<GameStartInfo>::adopt(new GameStartInfo);
        info->wBankerUser = bBanker ? kChair : 0;
        info->wCurrentUser = info->wBankerUser;
        std::memcpy(info->cbCardData, tiles.data(), tiles.size());
        player->gameStartEvent(info.get());
    }
    // Both user fields name the player's chair, which makes this its own draw. The mask carries
    // what the table allows with the tile, such as a kong or a win; by default nothing.
    void draw(BYTE cbCardData, BYTE cbActionMask = WIK_NULL) {
        auto card = tw::RefPtr<GameSendCard>::adopt(new GameSendCard);
        card->cbCardData = cbCardData;
        card->cbActionMask = cbActionMask;
        card->wCurrentUser = kChair;
        card->wSendCardUser = kChair;
        player->sendCardEvent(card.get());
    }
    // Offers a tile to claim; the mask may combine several choices, from which the player picks
    // one.
    void offer(BYTE cbActionMask, BYTE cbActionCard) {
        auto notify = tw::RefPtr<GameOperateNotify>::adopt(new GameOperateNotify);
        notify->cbActionMask = cbActionMask;
        notify->cbActionCard = cbActionCard;
        player->operateNofifyEvent(nullptr, notify.get());
    }
    // Plays the table's confirmation of a claim. The player sends its claim after offer(), and its
    // next step follows from this event.
    void result(WORD wOperateUser, BYTE cbOperateCode, BYTE cbCardData) {
        auto record = tw::RefPtr<GameOperateResult>::adopt(new GameOperateResult);
        record->wOperateUser = wOperateUser;
        record->cbOperateCode = cbOperateCode;
        record->cbOperateCard[0] = cbCardData;
        player->operateResultEvent(record.get());
    }
    // The single discard the player has sent.
    BYTE discarded() const {
        // Takes the first discard since the record was last cleared, so an older one would hide a
        // newer one. The tile is the body's third byte; 0 means that nothing was discarded.
        for (const Command& command : target.commands) {
            if (command.wSubCmdID == SUB_C_OUT_CARD) return command.body.at(2);
        }
        return 0;
    }
    // Keeps the order of sending, so comparing the whole list also catches an extra, missing or
    // misplaced command.
    std::vector<WORD> commandIds() const {
        std::vector<WORD> ids;
        for (const Command& command : target.commands) ids.push_back(command.wSubCmdID);
        return ids;
    }

    // The player is built with the scheduler and the target's address, so both are declared before
    // it: members are built in this order and destroyed in reverse.
    tw::Scheduler scheduler;
    RecordingTarget target;
    tw::RefPtr<LocalGameAIProcess> player;
};

namespace {

// 0x21 triplet, 0x11 sequence and 0x15 pair set aside leave 0x17 0x24 0x26 0x29 0x36 0x37.
const Tiles kEliminationHand = {0x11, 0x12, 0x13, 0x15, 0x15, 0x17, 0x21,
                                0x21, 0x21, 0x24, 0x26, 0x29, 0x36, 0x37};

}  // namespace

// Of the leftovers 17 24 26 29 36 37 the highest unheard one goes: 37, or 29 once 36 and 37 are
// heard. With all six heard the choice widens to the whole hand, whose first unheard tile is 11.
// With every kind heard the lowest count decides: 21 has 1, the others 2.
TEST_F(ComputerPlayerTest, DiscardsTheHighestLeftoverNobodyWaitsFor) {
    const struct {
        const char* name;
        std::vector<std::pair<BYTE, BYTE>> heard;  // tile, how many declared opponents wait
        BYTE cbExpected;
    } cases[] = {
        {"nothing heard", {}, 0x37},
        {"the dragons heard", {{0x37, 1}, {0x36, 1}}, 0x29},
        {"every leftover heard: the first tile nobody waits for",
         {{0x17, 1}, {0x24, 1}, {0x26, 1}, {0x29, 1}, {0x36, 1}, {0x37, 1}},
         0x11},
        {"every tile heard: the one the fewest wait for",
         {{0x11, 2},
          {0x12, 2},
          {0x13, 2},
          {0x15, 2},
          {0x17, 2},
          {0x21, 1},
          {0x24, 2},
          {0x26, 2},
          {0x29, 2},
          {0x36, 2},
          {0x37, 2}},
         0x21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same player and target serve every case; without this, discarded() would return the
        // previous case's tile.
        target.commands.clear();
        start(kEliminationHand, true);
        for (const auto& [cbCardData, cbCount] : c.heard) {
            LocalGameAIProcessTestAccess::hear(*player, cbCardData, cbCount);
        }
        // The two updates stop at 11.9 s and 12.1 s, on either side of the banker's 12 s delay.
        scheduler.update(11.9f);
        EXPECT_TRUE(target.commands.empty()) << "the banker's first discard comes after 12 s";
        scheduler.update(0.2f);
        ASSERT_EQ(commandIds(), std::vector<WORD>{SUB_C_OUT_CARD});
        EXPECT_EQ(target.commands[0].body.size(), 4u);
        EXPECT_EQ(target.commands[0].body[0], kChair);
        EXPECT_EQ(discarded(), c.cbExpected);
        // The discard leaves 13 tiles and an empty fourteenth slot.
        EXPECT_EQ(player->getHandCard()[13], 0);
    }
}

// Within a suit the kinds are walked in order, a sequence from each kind that starts one
// before its pair: 11 11 12 12 13 13 loses one sequence and leaves 11 12 13; 12 12 13 14 loses
// 12 13 14 and leaves a 12. The dots are heard so that the bamboo leftover decides.
TEST_F(ComputerPlayerTest, SetsSequencesAsideBeforePairsInIndexOrder) {
    // The last two cases share a hand. Its dots 21 22 23 24 leave 24, the highest leftover, which
    // hides the bamboo result until 24 is heard. Taking the pair 12 12 first would then leave 13
    // 14 and give 14 instead of 12.
    const struct {
        const char* name;
        Tiles hand;
        std::vector<BYTE> heard;
        BYTE cbExpected;
    } cases[] = {
        {"a double sequence leaves one of each",
         {0x11, 0x11, 0x12, 0x12, 0x13, 0x13, 0x35, 0x35, 0x35, 0x36, 0x36, 0x21, 0x25, 0x29},
         {0x21, 0x25, 0x29},
         0x13},
        {"the sequence before the pair",
         {0x12, 0x12, 0x13, 0x14, 0x35, 0x35, 0x35, 0x36, 0x36, 0x36, 0x21, 0x22, 0x23, 0x24},
         {},
         0x24},
        {"the sequence before the pair, the dots heard",
         {0x12, 0x12, 0x13, 0x14, 0x35, 0x35, 0x35, 0x36, 0x36, 0x36, 0x21, 0x22, 0x23, 0x24},
         {0x24},
         0x12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        target.commands.clear();
        start(c.hand, true);
        for (BYTE cbCardData : c.heard) LocalGameAIProcessTestAccess::hear(*player, cbCardData, 1);
        scheduler.update(12.1f);
        ASSERT_EQ(commandIds(), std::vector<WORD>{SUB_C_OUT_CARD});
        EXPECT_EQ(discarded(), c.cbExpected);
    }
}

TEST_F(ComputerPlayerTest, HearsWhatADeclaredOpponentWaitsFor) {
    start(kEliminationHand, true);
    CMD_S_ListenCard update{};
    update.wChairID = 2;
    // Three 14s, 22 23 24 and 25 26 27 are complete; the pairs 36 36 and 37 37 remain, so either
    // 36 or 37 turns one pair into a triplet and wins.
    const Tiles open = {0x14, 0x14, 0x14, 0x22, 0x23, 0x24, 0x25,
                        0x26, 0x27, 0x36, 0x36, 0x37, 0x37};
    update.cbCardCount = static_cast<BYTE>(open.size());
    std::memcpy(update.cbCardData, open.data(), open.size());
    auto record = tw::RefPtr<GameListenCard>::adopt(new GameListenCard(update));
    player->gameUpdateCard(record.get());
    player->gameUpdateCard(record.get());  // a later update of the same chair adds nothing

    LocalGameLogic gameLogic;
    // Walks every tile kind, so a count on a wrong kind fails as well as a missing one.
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        const BYTE cbCardData = gameLogic.switchToCardData(i);
        SCOPED_TRACE(int(cbCardData));
        EXPECT_EQ(player->getHeardCard()[i], (cbCardData == 0x36 || cbCardData == 0x37) ? 1 : 0);
    }
    // With 36 and 37 heard, the highest leftover nobody waits for is 29.
    scheduler.update(12.0f);
    EXPECT_EQ(discarded(), 0x29);
}

TEST_F(ComputerPlayerTest, NonBankerKeepsAnEmptyLastSlotUntilItDraws) {
    const Tiles thirteen = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                            0x18, 0x19, 0x21, 0x22, 0x23, 0x35};
    start(thirteen, false);
    EXPECT_EQ(player->getHandSlotCount(), 14);
    EXPECT_EQ(player->getHandCard()[13], 0);
    // Without the banker's turn or a draw the player has nothing to do, however long it waits.
    scheduler.update(20.0f);
    EXPECT_TRUE(target.commands.empty());

    // A ready hand with a single winning kind (0x37) is not declared: a plain discard follows.
    draw(0x37);
    EXPECT_EQ(player->getHandCard()[13], 0x37);
    // The discard after a plain draw falls between 2.9 s and 3.1 s.
    scheduler.update(2.9f);
    EXPECT_TRUE(target.commands.empty());
    scheduler.update(0.2f);
    EXPECT_EQ(commandIds(), std::vector<WORD>{SUB_C_OUT_CARD});
    EXPECT_EQ(discarded(), 0x37);
    EXPECT_FALSE(player->isListen());
}

TEST_F(ComputerPlayerTest, DeclaresWithTwoWaitingKindsAndThenThrowsEveryDraw) {
    // After the draw, throwing 37 leaves 22 23 beside complete sequences and the pair 35 35, so
    // both 21 and 24 win.
    start({0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x22, 0x23, 0x35, 0x35}, false);
    draw(0x37);
    scheduler.update(1.5f);
    EXPECT_EQ(commandIds(), std::vector<WORD>{SUB_C_LISTEN_CARD});
    EXPECT_TRUE(player->isListen());
    // Declaring comes first and the discard follows as a separate step, here within 3.5 s of the
    // draw.
    scheduler.update(2.0f);
    ASSERT_EQ(commandIds(), (std::vector<WORD>{SUB_C_LISTEN_CARD, SUB_C_OUT_CARD}));
    EXPECT_EQ(discarded(), 0x37);  // keeps the 0x21 / 0x24 wait

    // Declared: a draw that neither wins nor makes a kong is thrown as it came.
    target.commands.clear();
    draw(0x27);
    scheduler.update(3.0f);
    EXPECT_EQ(discarded(), 0x27);

    // A winning draw is taken.
    target.commands.clear();
    // 24 completes 22 23 24, and the mask offers the win; the player answers with an operation
    // instead of a discard.
    draw(0x24, WIK_CHI_HU);
    scheduler.update(1.5f);
    ASSERT_EQ(commandIds(), std::vector<WORD>{SUB_C_OPERATE_CARD});
    EXPECT_EQ(target.commands[0].body[0], WIK_CHI_HU);
}

// One player asked for the declaring discard of hand after hand, always preferring the same
// tile: each answer is the one of the hand it holds at the time.
TEST_F(ComputerPlayerTest, TheDeclaringDiscardFollowsTheHandItIsAskedFor) {
    struct Case {
        Tiles hand;
        BYTE cbDraw;
        BYTE cbDiscard;
    };
    // The third case repeats the first, so anything kept from the second hand would show. In the
    // last case throwing 11 leaves a wait on 12, the tile passed to the call, while throwing 13
    // would leave waits on 11 and 35.
    const Case cases[] = {
        {{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x22, 0x23, 0x35, 0x35},
         0x37,
         0x37},
        {{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x22, 0x23, 0x24, 0x36},
         0x37,
         0x36},
        {{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x22, 0x23, 0x35, 0x35},
         0x37,
         0x37},
        {{0x11, 0x11, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x22, 0x23, 0x24, 0x35},
         0x35,
         0x11},
    };
    for (const Case& c : cases) {
        // The clock is not advanced in this test, so no timed step changes the hand before the
        // question is asked.
        start(c.hand, false);
        draw(c.cbDraw);
        EXPECT_EQ(player->verdictHuKouCard(0x12), c.cbDiscard) << int(c.cbDiscard);
        EXPECT_EQ(player->verdictHuKouCard(0x12), c.cbDiscard) << "asked again";
    }
}

TEST_F(ComputerPlayerTest, DeclaringKeepsBackItsTripletsBeforeTheDiscard) {
    // With 37 drawn, the tiles outside complete sets are 35 35 36 37 37. Throwing 36 leaves two
    // pairs that wait on 35 or 37.
    start({0x11, 0x11, 0x11, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x35, 0x35, 0x36, 0x37}, false);
    draw(0x37);
    scheduler.update(3.5f);
    ASSERT_EQ(commandIds(), (std::vector<WORD>{SUB_C_LISTEN_CARD, SUB_C_KOU_CARD, SUB_C_OUT_CARD}));
    // One triplet is kept back: its tile 11 fills the first of four places, and the closing byte
    // is 1.
    EXPECT_EQ(target.commands[1].body, (Tiles{0x11, 0, 0, 0, 1}));
    EXPECT_EQ(discarded(), 0x36);
}

TEST_F(ComputerPlayerTest, DeclaresRightAfterAPungThatMakesTheHandReady) {
    // The pung uses 29 29 from the hand. What remains is 11 to 16, 22 23, 35 35 and 37, which is
    // ready once 37 is thrown.
    start({0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x22, 0x23, 0x35, 0x35, 0x37, 0x29, 0x29}, false);
    offer(WIK_PENG, 0x29);
    scheduler.update(2.0f);
    ASSERT_EQ(commandIds(), std::vector<WORD>{SUB_C_OPERATE_CARD});
    EXPECT_EQ(target.commands[0].body, (Tiles{WIK_PENG, 0x29, 0, 0}));
    // The claimed set takes three of the 14 slots as soon as the player has answered, before the
    // table's result arrives.
    EXPECT_EQ(player->getHandSlotCount(), 11);

    result(kChair, WIK_PENG, 0x29);
    scheduler.update(1.5f);
    EXPECT_EQ(commandIds(), (std::vector<WORD>{SUB_C_OPERATE_CARD, SUB_C_LISTEN_CARD}));
    scheduler.update(2.0f);
    EXPECT_EQ(discarded(), 0x37);  // keeps the 0x21 / 0x24 wait
}

// The order of preference is win, kong, pung, pass. The hand holds three 11s, enough for either
// claim. Pung and kong both cost three slots, 14 - 3 = 11, while a win or a pass keeps 14. A pass
// is sent as a command too.
TEST_F(ComputerPlayerTest, TakesTheBestOffer) {
    const Tiles hand = {0x11, 0x11, 0x11, 0x12, 0x13, 0x14, 0x15,
                        0x16, 0x17, 0x18, 0x19, 0x35, 0x36};
    const struct {
        BYTE cbOffer;
        BYTE cbAnswer;
        BYTE cbSlotsAfter;
    } cases[] = {
        {WIK_PENG | WIK_CHI_HU, WIK_CHI_HU, 14},
        {WIK_GANG | WIK_PENG, WIK_GANG, 11},
        {WIK_PENG, WIK_PENG, 11},
        {WIK_NULL, WIK_NULL, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.cbOffer));
        target.commands.clear();
        start(hand, false);
        offer(c.cbOffer, 0x11);
        scheduler.update(1.9f);
        EXPECT_TRUE(target.commands.empty()) << "offers are answered after 2 s";
        scheduler.update(0.2f);
        ASSERT_EQ(commandIds(), std::vector<WORD>{SUB_C_OPERATE_CARD});
        EXPECT_EQ(target.commands[0].body, (Tiles{c.cbAnswer, 0x11, 0, 0}));
        EXPECT_EQ(player->getHandSlotCount(), c.cbSlotsAfter);
    }
}

TEST_F(ComputerPlayerTest, ConcealedKongRepeatsItsTile) {
    start({0x11, 0x11, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x35, 0x36, 0x37}, false);
    draw(0x11, WIK_GANG);
    scheduler.update(1.5f);
    ASSERT_EQ(commandIds(), std::vector<WORD>{SUB_C_OPERATE_CARD});
    // A kong from the player's own draw names the tile in all three places, while the kong claimed
    // from an offer above fills one and leaves two at 0.
    EXPECT_EQ(target.commands[0].body, (Tiles{WIK_GANG, 0x11, 0x11, 0x11}));
    // Ten tiles remain after the four 11s are gone, 12 to 18 and 35 to 37, plus one empty slot.
    EXPECT_EQ(player->getHandSlotCount(), 11);
    EXPECT_EQ(player->getHandCard()[0], 0x12);
    EXPECT_EQ(player->getHandCard()[10], 0);  // the replacement tile's slot
}

TEST_F(ComputerPlayerTest, NewHandCancelsStepsLeftFromThePreviousOne) {
    start(kEliminationHand, true);
    // Stops 5 s into the first hand, with its discard still 7 s away. The 20 s below run well past
    // that moment, so a step left pending would show up as a command.
    scheduler.update(5.0f);
    start({0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x21, 0x22, 0x23, 0x35}, false);
    scheduler.update(20.0f);
    EXPECT_TRUE(target.commands.empty());
}
