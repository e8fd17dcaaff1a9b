#include <algorithm>
#include <cstring>

#include "Classes/rules/FairShuffle.h"
#include "Classes/rules/LocalGameLogic.h"
#include "Classes/table/LocalGameAIProcess.h"
#include "engine/core/Random.h"
#include "tests/table/TableFixture.h"

// Dealing, the wall order, discards, draws and the end of the wall.

namespace {

// Hands in which nobody can claim the tiles the tests throw (0x37, 0x16, 0x29, 0x19).
const Tiles kQuietHands[GAME_PLAYER] = {
    {0x11, 0x11, 0x12, 0x13, 0x14, 0x21, 0x23, 0x25, 0x27, 0x29, 0x35, 0x36, 0x37},
    {0x15, 0x16, 0x17, 0x18, 0x19, 0x22, 0x22, 0x24, 0x26, 0x28, 0x35, 0x36, 0x37},
    {0x12, 0x13, 0x14, 0x15, 0x17, 0x18, 0x21, 0x23, 0x25, 0x27, 0x29, 0x35, 0x36},
};

Tiles sortedTiles(Tiles tiles) {
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

Tiles handOf(const LocalGameServer& server, WORD wChairID) {
    LocalGameLogic gameLogic;
    BYTE cbCardData[MAX_COUNT] = {};
    const BYTE cbCount = gameLogic.switchToCardData(server.getCardIndex(wChairID), cbCardData);
    return Tiles(cbCardData, cbCardData + cbCount);
}

}  // namespace

TEST_F(TableTest, DealTakesTheWallFromTheTopAndTheFirstDrawFollowsIt) {
    deal(2, kQuietHands, 0x37, {0x19});
    const BYTE* wall = LocalGameServerTestAccess::wallCard(*server);

    // Chair 0 entries 71-83, chair 1 58-70, the banker chair 2 45-57 plus entry 44.
    Tiles chair2(wall + 45, wall + 58);
    chair2.push_back(wall[44]);
    EXPECT_EQ(handOf(*server, 0), sortedTiles(Tiles(wall + 71, wall + 84)));
    EXPECT_EQ(handOf(*server, 1), sortedTiles(Tiles(wall + 58, wall + 71)));
    EXPECT_EQ(handOf(*server, 2), sortedTiles(chair2));
    EXPECT_EQ(server->getLeftCardCount(), 44);

    // Chair 0's record: its own 13 tiles in order and a 0 in the fourteenth byte.
    ASSERT_EQ(seat.starts.size(), 1u);
    const CMD_S_GameStart& start = seat.starts[0];
    EXPECT_EQ(start.wBankerUser, 2);
    EXPECT_EQ(start.wCurrentUser, 2);
    EXPECT_EQ(start.cbUserAction, WIK_NULL);
    EXPECT_EQ(Tiles(start.cbCardData, start.cbCardData + 13), sortedTiles(kQuietHands[0]));
    EXPECT_EQ(start.cbCardData[13], 0);

    // The banker's discard passes the turn to chair 1, which draws entry 43.
    ASSERT_TRUE(discard(2, 0x37));
    ASSERT_EQ(seat.sends.size(), 1u);
    EXPECT_EQ(seat.sends[0]->wSendCardUser, 1);
    EXPECT_EQ(seat.sends[0]->wCurrentUser, 1);
    EXPECT_EQ(seat.sends[0]->cbCardData, wall[43]);
    EXPECT_EQ(seat.sends[0]->bTail, 0);
    EXPECT_EQ(server->getLeftCardCount(), 43);
    EXPECT_TRUE(server->tableIsOk());
}

TEST_F(TableTest, TurnPassesToTheChairTwoSeatsOn) {
    const struct {
        WORD wBanker;
        WORD wNext;
    } cases[] = {{0, 2}, {1, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wBanker);
        seat.sends.clear();
        deal(c.wBanker, kQuietHands, 0x16);
        ASSERT_TRUE(discard(c.wBanker, 0x16));
        ASSERT_EQ(seat.sends.size(), 1u);
        EXPECT_EQ(seat.sends[0]->wSendCardUser, c.wNext);
        EXPECT_EQ(server->getCurrentUser(), c.wNext);
    }
}

TEST_F(TableTest, BankerStartOffersADealtWinButNeverAKong) {
    const Tiles hands[GAME_PLAYER] = {
        {0x11, 0x11, 0x11, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x35, 0x35, 0x36, 0x36},
        kQuietHands[1],
        {0x12, 0x13, 0x14, 0x15, 0x17, 0x18, 0x21, 0x23, 0x25, 0x27, 0x29, 0x24, 0x26},
    };
    deal(0, hands, 0x36);
    ASSERT_EQ(seat.starts.size(), 1u);
    EXPECT_EQ(seat.starts[0].cbUserAction, WIK_CHI_HU);
    EXPECT_EQ(seat.starts[0].cbCardData[13], 0x36);  // the 14th tile sorted into the hand
}

TEST_F(TableTest, WallRunsOutAfterTheFortyFourthDrawWithoutAKongOnTheLastTile) {
    // Chair 1 holds three 0x19 and, discarding every draw, takes the wall's last tile: the
    // fourth 0x19, which is not offered as a kong.
    const Tiles hands[GAME_PLAYER] = {
        kQuietHands[0],
        {0x15, 0x16, 0x17, 0x18, 0x19, 0x19, 0x19, 0x24, 0x26, 0x28, 0x35, 0x36, 0x37},
        kQuietHands[2],
    };
    Tiles wall = buildWall(hands, 0x16, {});
    std::swap(*std::find(wall.begin(), wall.begin() + 44, 0x19), wall[0]);
    LocalGameServerTestAccess::dealWall(*server, wall.data(), 0);

    playOutWall();
    ASSERT_EQ(seat.sends.size(), 44u);
    EXPECT_EQ(seat.sends.back()->wSendCardUser, 1);
    EXPECT_EQ(seat.sends.back()->cbCardData, 0x19);
    EXPECT_EQ(seat.sends.back()->cbActionMask & WIK_GANG, 0);
    EXPECT_TRUE(server->isHandSettled());
    EXPECT_EQ(server->getLeftCardCount(), 0);
    EXPECT_TRUE(server->tableIsOk());

    finishHand();
    ASSERT_EQ(seat.ends.size(), 1u);
    EXPECT_EQ(lastEnd().wProvideUser, INVALID_CHAIR);
    EXPECT_EQ(lastEnd().wLeftUser, INVALID_CHAIR);
    EXPECT_EQ(scores(), (std::vector<LONG>{0, 0, 0}));
    EXPECT_EQ(server->getBankerUser(), 0);
    // A drawn hand takes no further command.
    EXPECT_FALSE(discard(server->getCurrentUser(), 0x16));
    EXPECT_TRUE(preconditions.reports().empty());
}

TEST_F(TableTest, DiscardReachesItsPileOnlyWhenTheNextTileIsDrawn) {
    // Chair 2 can pung 0x22 and 0x24: it passes the first and claims the second.
    const Tiles hands[GAME_PLAYER] = {
        kQuietHands[0],
        {0x15, 0x16, 0x17, 0x18, 0x19, 0x22, 0x24, 0x26, 0x28, 0x35, 0x36, 0x37, 0x29},
        {0x12, 0x13, 0x22, 0x22, 0x17, 0x18, 0x21, 0x23, 0x25, 0x27, 0x24, 0x24, 0x36},
    };
    deal(1, hands, 0x22, {0x24});
    ASSERT_TRUE(discard(1, 0x22));
    EXPECT_EQ(server->getDiscardCount(1), 0);
    EXPECT_EQ(server->getCurrentUser(), INVALID_CHAIR);
    ASSERT_TRUE(answer(2, WIK_NULL));
    EXPECT_EQ(server->getDiscardCount(1), 1);
    EXPECT_EQ(server->getDiscardCard(1)[0], 0x22);
    EXPECT_EQ(server->getCurrentUser(), 0);

    // Chair 0 throws the drawn 0x24 and chair 2 pungs it: it never reaches chair 0's pile.
    ASSERT_TRUE(discard(0, 0x24));
    ASSERT_TRUE(answer(2, WIK_PENG));
    EXPECT_EQ(server->getDiscardCount(0), 0);
    EXPECT_EQ(server->getCurrentUser(), 2);
    ASSERT_FALSE(seat.results.empty());
    EXPECT_EQ(seat.results.back()->cbOperateCode, WIK_PENG);
    EXPECT_EQ(seat.results.back()->wProvideUser, 0);
    EXPECT_TRUE(server->tableIsOk());
}

TEST_F(TableTest, FirstBankerComesFromTheRandomSourceAndStaysAfterADrawnHand) {
    tw::seedRandom(5);
    server->OnEventGameStart();
    const WORD wFirstBanker = server->getBankerUser();
    ASSERT_LT(wFirstBanker, GAME_PLAYER);
    EXPECT_TRUE(server->tableIsOk());
    playOutWall();
    finishHand();
    ASSERT_EQ(lastEnd().wProvideUser, INVALID_CHAIR);
    EXPECT_EQ(server->getBankerUser(), wFirstBanker);
    tw::useStrongRandom();
}

// Every refused seat command leaves the table as it was.
TEST_F(TableTest, BadSeatCommandsAreRefusedWithoutTouchingTheTable) {
    deal(0, kQuietHands, 0x16);
    struct Snapshot {
        BYTE cbCardIndex[GAME_PLAYER][MAX_INDEX];
        WORD wCurrentUser;
        BYTE cbLeftCardCount;
        size_t nOuts;
    };
    auto snapshot = [&] {
        Snapshot s{};
        for (WORD c = 0; c < GAME_PLAYER; ++c) {
            std::memcpy(s.cbCardIndex[c], server->getCardIndex(c), MAX_INDEX);
        }
        s.wCurrentUser = server->getCurrentUser();
        s.cbLeftCardCount = server->getLeftCardCount();
        s.nOuts = seat.outs.size();
        return s;
    };
    const Snapshot before = snapshot();

    // Discard bodies name the chair at offset 0 and the tile at offset 2.
    const BYTE notCurrent[8] = {1, 0, 0x15};
    const BYTE outOfRange[8] = {3, 0, 0x16};
    const BYTE noChair[8] = {0xFF, 0xFF, 0x16};
    const BYTE invalidTile[8] = {0, 0, 0x40};
    const BYTE notInHand[8] = {0, 0, 0x19};
    const BYTE good[8] = {0, 0, 0x16};
    const BYTE body[8] = {};
    const struct {
        const char* name;
        WORD wSubCmdID;
        const BYTE* pData;
        WORD wDataSize;
        WORD wChairID;
        const char* expression;  // nullptr: refused without a report
    } cases[] = {
        {"not the current chair", SUB_C_OUT_CARD, notCurrent, 4, 1, "chairID==m_wCurrentUser"},
        {"chair out of range", SUB_C_OUT_CARD, outOfRange, 4, 3, "wChairID < GAME_PLAYER"},
        {"no chair", SUB_C_OUT_CARD, noChair, 4, INVALID_CHAIR, "wChairID < GAME_PLAYER"},
        {"invalid tile", SUB_C_OUT_CARD, invalidTile, 4, 0,
         "m_gameLogic->isValidCard(cbCardData)==true"},
        {"tile not in hand", SUB_C_OUT_CARD, notInHand, 4, 0, "false"},
        {"short discard", SUB_C_OUT_CARD, good, 3, 0, "wDataSize==sizeof(CMD_S_OutCard)"},
        {"long discard", SUB_C_OUT_CARD, good, 5, 0, "wDataSize==sizeof(CMD_S_OutCard)"},
        {"no body", SUB_C_OUT_CARD, nullptr, 4, 0, "(pData != nullptr) || (wDataSize == 0)"},
        {"short answer", SUB_C_OPERATE_CARD, body, 3, 0, "wDataSize==sizeof(CMD_C_OperateCard)"},
        {"short kept-back list", SUB_C_KOU_CARD, body, 4, 0, "wDataSize==sizeof(CMD_C_KouCard)"},
        {"declaration off turn", SUB_C_LISTEN_CARD, nullptr, 0, 2, "wChairID==m_wCurrentUser"},
        {"trustee offline", SUB_C_TRUSTEE, body, 1, 0, nullptr},
        {"piao offline", SUB_C_PIAO_CARD, body, 1, 0, nullptr},
        {"unknown command", 2, body, 4, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        preconditions.clear();
        EXPECT_FALSE(server->OnGameWithCommand(c.wSubCmdID, c.pData, c.wDataSize, c.wChairID));
        if (c.expression) {
            EXPECT_TRUE(preconditions.contains(c.expression));
        } else {
            EXPECT_TRUE(preconditions.reports().empty());
        }
        const Snapshot after = snapshot();
        EXPECT_EQ(std::memcmp(after.cbCardIndex, before.cbCardIndex, sizeof(before.cbCardIndex)),
                  0);
        EXPECT_EQ(after.wCurrentUser, before.wCurrentUser);
        EXPECT_EQ(after.cbLeftCardCount, before.cbLeftCardCount);
        EXPECT_EQ(after.nOuts, before.nOuts);
    }
}

// Chair 0's delegate hears every event first, then the computer players of chairs 1 and 2,
// each with its own hand.
TEST(TableDelivery, ChairZeroFirstThenTheComputerPlayersWithTheirOwnTiles) {
    tw::Scheduler scheduler;
    auto server = tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer(scheduler));
    struct FirstSeat : RecordingDelegate {
        LocalGameServer* pServer = nullptr;
        bool bOthersServedFirst = false;
        void gameStartEvent(GameStartInfo* info) override {
            for (WORD wChairID = 1; wChairID < GAME_PLAYER; ++wChairID) {
                if (pServer->AIProcessWithChair(wChairID)->getHandSlotCount() != 0) {
                    bOthersServedFirst = true;
                }
            }
            RecordingDelegate::gameStartEvent(info);
        }
    } seat;
    seat.pServer = server.get();
    server->setDelegate(&seat);
    EXPECT_EQ(server->AIProcessWithChair(0), nullptr);
    EXPECT_EQ(server->AIProcessWithChair(3), nullptr);

    const Tiles wall = buildWall(kQuietHands, 0x16, {});
    LocalGameServerTestAccess::dealWall(*server, wall.data(), 1);
    EXPECT_FALSE(seat.bOthersServedFirst);
    for (WORD wChairID = 1; wChairID < GAME_PLAYER; ++wChairID) {
        SCOPED_TRACE(wChairID);
        const LocalGameAIProcess* pPlayer = server->AIProcessWithChair(wChairID);
        ASSERT_NE(pPlayer, nullptr);
        EXPECT_EQ(pPlayer->getChairID(), wChairID);
        Tiles held(pPlayer->getHandCard(), pPlayer->getHandCard() + MAX_COUNT);
        held.erase(std::remove(held.begin(), held.end(), 0), held.end());
        Tiles dealt = kQuietHands[wChairID];
        if (wChairID == 1) dealt.push_back(0x16);
        EXPECT_EQ(held, sortedTiles(dealt));
    }
    server->setDelegate(nullptr);
}

// A hand dealt from a seed lays out the seed's dealing order: each chair's thirteen, the
// banker's fourteenth, then every draw in turn.
TEST_F(TableTest, ASeedDealsItsDealingOrder) {
    HandSeed seed;
    for (std::size_t i = 0; i < seed.bytes.size(); ++i) seed.bytes[i] = static_cast<BYTE>(5 * i);
    const DealingOrder order = dealingOrder(seed);
    server->startHand(dealForSeed(seed, INVALID_CHAIR));
    EXPECT_EQ(server->getHandSeed(), seed);
    const WORD wBanker = server->getBankerUser();
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        Tiles dealt(order.begin() + dealPosition(wChairID),
                    order.begin() + dealPosition(wChairID) + HAND_CARD_COUNT);
        if (wChairID == wBanker) dealt.push_back(order[drawPosition(0)]);
        EXPECT_EQ(handOf(*server, wChairID), sortedTiles(dealt)) << "chair " << wChairID;
    }
    const Tiles banker = handOf(*server, wBanker);
    ASSERT_TRUE(discard(wBanker, banker.front()));
    // Nobody can claim that tile with this seed, so the next chair draws.
    ASSERT_EQ(seat.sends.size(), 1u);
    EXPECT_EQ(LocalGameServerTestAccess::sendCardData(*server), order[drawPosition(1)]);
}
