#include <cstring>
#include <numeric>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/TableFrameMessages.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/SeatCommands.h"
#include "engine/core/Random.h"
#include "tests/server/room/RoomTableFixture.h"

namespace {

template <class Message>
Message as(const SentPacket& packet) {
    Message message{};
    EXPECT_EQ(packet.data.size(), sizeof(Message));
    std::memcpy(&message, packet.data.data(), std::min(packet.data.size(), sizeof(Message)));
    return message;
}

LONG sumOfTotals(const HandSettlement& settlement) {
    LONG lSum = 0;
    for (const auto& chair : settlement.chairs) lSum += chair.total();
    return lSum;
}

}  // namespace

// An idle table answers the entering client with the free option and the idle scene, which
// offers the piao; seats fill in order and a taken chair is refused.
TEST_F(RoomTableTest, EnteringAnIdleTableSendsTheFreeSceneWithThePiaoOffer) {
    ASSERT_TRUE(table->sitDown(1, 7));
    EXPECT_FALSE(table->sitDown(1, 8));
    EXPECT_EQ(table->freeChair(), 0);
    table->enterTable(1);
    ASSERT_EQ(packets[1].size(), 2u);
    EXPECT_EQ(packets[1][0].wMainCmdID, MDM_GF_FRAME);
    EXPECT_EQ(packets[1][0].wSubCmdID, SUB_GF_OPTION);
    EXPECT_EQ(as<CMD_GF_Option>(packets[1][0]).cbGameStatus, GAME_STATUS_FREE);
    EXPECT_EQ(packets[1][1].wSubCmdID, SUB_GF_SCENE);
    const auto StatusFree = as<CMD_S_StatusFree>(packets[1][1]);
    EXPECT_EQ(StatusFree.cbPiaoEnabled, 1);
    EXPECT_EQ(StatusFree.bTrustee[1], 0);
    EXPECT_TRUE(packets[0].empty());
}

// Whole hands of three bots with piao: every hand settles to zero over the table, the hand
// scores are the table's and the piao follows the room's rule, with no refused command.
TEST_F(RoomTableTest, BotsPlayWholeHandsWithPiaoAndEveryHandBalances) {
    tw::seedRandom(90210);
    const BYTE cbPiao[GAME_PLAYER] = {2, 0, 1};
    seatBots(cbPiao);
    ASSERT_TRUE(runUntilSettled(1));
    for (int nHand = 1; nHand < 30; ++nHand) {
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            EXPECT_TRUE(table->setPiao(wChairID, cbPiao[wChairID]));
            table->setReady(wChairID);
        }
        ASSERT_TRUE(runUntilSettled(nHand + 1)) << "hand " << nHand;
    }
    int nPiaoHands = 0;
    for (std::size_t i = 0; i < settlements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sumOfTotals(settlements[i]), 0);
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            EXPECT_EQ(settlements[i].chairs[wChairID].dwUserID, 101u + wChairID);
        }
        if (settlements[i].chairs[0].lPiaoScore != 0) ++nPiaoHands;
    }
    EXPECT_GT(nPiaoHands, 0);
    EXPECT_GT(sent(0, MDM_GF_GAME, SUB_S_OUT_CARD).size(), 5 * settlements.size());
    // Each chair's hand record carries the same piao the settlement has.
    const auto ends = sent(1, MDM_GF_GAME, SUB_S_GAME_END);
    ASSERT_EQ(ends.size(), settlements.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const auto GameEnd = as<CMD_S_GameEnd>(ends[i]);
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            EXPECT_EQ(GameEnd.lPiaoScore[wChairID], settlements[i].chairs[wChairID].lPiaoScore);
            EXPECT_EQ(GameEnd.lGameScore[wChairID], settlements[i].chairs[wChairID].lHandScore);
        }
    }
    EXPECT_EQ(nBadMessages, 0);
    EXPECT_TRUE(preconditions.reports().empty()) << preconditions.reports().front().expression;
    EXPECT_FALSE(table->isPlaying());
}

// A client never sees the result of a hand that was not stored: each chair's hand record goes
// out only after the room stored the hand, whether the hand was played out or left.
TEST_F(RoomTableTest, TheHandsEndGoesOutOnlyAfterTheHandIsStored) {
    tw::seedRandom(9090);
    const BYTE cbPiao[GAME_PLAYER] = {1, 0, 1};
    seatBots(cbPiao);
    ASSERT_TRUE(runUntilSettled(1));
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) table->setReady(wChairID);
    ASSERT_TRUE(table->isPlaying());
    ASSERT_TRUE(runDiscards(2));
    ASSERT_TRUE(table->leaveHand(2));
    ASSERT_EQ(endsSentAtStore.size(), 2u);
    for (std::size_t nHand = 0; nHand < endsSentAtStore.size(); ++nHand) {
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            EXPECT_EQ(endsSentAtStore[nHand][wChairID], nHand)
                << "hand " << nHand << " chair " << wChairID;
        }
    }
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        EXPECT_EQ(sent(wChairID, MDM_GF_GAME, SUB_S_GAME_END).size(), 2u);
    }
    EXPECT_EQ(nBadMessages, 0);
}

// A chair that does not act goes on auto-play after the action timeout (told to the whole
// table); when its client does not play either, the server's computer player does.
TEST_F(RoomTableTest, ASilentChairGoesOnAutoPlayAndTheHandStillEnds) {
    tw::seedRandom(4242);
    const BYTE cbPiao[GAME_PLAYER] = {};
    seatBots(cbPiao);
    bots[2]->setSilent(true);
    const double fStart = scheduler.time();
    ASSERT_TRUE(runUntilSettled(1));
    const auto trustees = sent(0, MDM_GF_GAME, SUB_S_TRUSTEE);
    ASSERT_FALSE(trustees.empty());
    const auto Trustee = as<CMD_S_Trustee>(trustees.front());
    EXPECT_EQ(Trustee.wChairID, 2);
    EXPECT_EQ(Trustee.bTrustee, 1);
    EXPECT_GE(scheduler.time() - fStart, settings.fActionTimeout);
    EXPECT_EQ(nBadMessages, 0);
    // The hand's end takes auto-play off again.
    EXPECT_FALSE(table->isTrustee(2));
    EXPECT_EQ(as<CMD_S_Trustee>(sent(1, MDM_GF_GAME, SUB_S_TRUSTEE).back()).bTrustee, 0);
}

// The client's own auto-play command is answered to every chair.
TEST_F(RoomTableTest, TrusteeCommandIsAnsweredToTheWholeTable) {
    ASSERT_TRUE(table->sitDown(0, 5));
    ASSERT_TRUE(table->sitDown(2, 6));
    const CMD_C_Trustee on{1};
    EXPECT_TRUE(table->gameCommand(2, SUB_C_TRUSTEE, &on, sizeof(on)));
    for (WORD wChairID : {0, 2}) {
        const auto trustees = sent(wChairID, MDM_GF_GAME, SUB_S_TRUSTEE);
        ASSERT_EQ(trustees.size(), 1u);
        EXPECT_EQ(as<CMD_S_Trustee>(trustees[0]).wChairID, 2);
        EXPECT_EQ(as<CMD_S_Trustee>(trustees[0]).bTrustee, 1);
    }
    EXPECT_TRUE(table->isTrustee(2));
}

// Messages that break the protocol are refused (the room closes such a connection); commands
// the hand cannot take now are dropped without touching it.
TEST_F(RoomTableTest, MalformedCommandsAreRefusedAndUntimelyOnesIgnored) {
    tw::seedRandom(31337);
    const BYTE cbPiao[GAME_PLAYER] = {};
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        ASSERT_TRUE(table->sitDown(wChairID, 201 + wChairID));
        table->setReady(wChairID);
    }
    ASSERT_TRUE(table->isPlaying());
    const WORD wWaiting = static_cast<WORD>((table->server().getCurrentUser() + 1) % GAME_PLAYER);
    const BYTE cbBytes[8] = {0x11, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        WORD wSubCmdID;
        WORD wSize;
        bool bAccepted;
    };
    const Case cases[] = {
        {SUB_C_OUT_CARD, 0, false},
        {SUB_C_OUT_CARD, 2, false},
        {SUB_C_OPERATE_CARD, 3, false},
        {SUB_C_OPERATE_CARD, 5, false},
        {SUB_C_LISTEN_CARD, 1, false},
        {SUB_C_KOU_CARD, 4, false},
        {SUB_C_TRUSTEE, 0, false},
        {SUB_C_PIAO_CARD, 2, false},
        {99, 1, false},
        {SUB_C_OUT_CARD, 1, true},
        {SUB_C_OPERATE_CARD, 4, true},
        {SUB_C_LISTEN_CARD, 0, true},
        {SUB_C_KOU_CARD, 5, true},
        {SUB_C_PIAO_CARD, 1, true},
    };
    const BYTE cbLeft = table->server().getLeftCardCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wSubCmdID << "/" << c.wSize);
        EXPECT_EQ(table->gameCommand(wWaiting, c.wSubCmdID, cbBytes, c.wSize), c.bAccepted);
    }
    EXPECT_EQ(table->server().getLeftCardCount(), cbLeft);
    EXPECT_FALSE(table->server().isUserListen(wWaiting));
    EXPECT_TRUE(preconditions.reports().empty()) << preconditions.reports().front().expression;
    (void)cbPiao;
}

// Leaving a running hand ends it for everybody with the leaver named; the leaver pays the
// flee stake to each other chair and the flee is counted.
TEST_F(RoomTableTest, LeavingARunningHandEndsItAndTheLeaverPays) {
    tw::seedRandom(777);
    const BYTE cbPiao[GAME_PLAYER] = {1, 1, 1};
    seatBots(cbPiao);
    ASSERT_TRUE(table->isPlaying());
    ASSERT_TRUE(runDiscards(4));
    ASSERT_TRUE(table->leaveHand(1));
    EXPECT_FALSE(table->isPlaying());
    ASSERT_EQ(settlements.size(), 1u);
    const LONG lStake = settings.lFleeCells * settings.lCellScore;
    const auto& chairs = settlements[0].chairs;
    EXPECT_EQ(chairs[1].outcome, HandSettlement::Outcome::Flee);
    EXPECT_EQ(chairs[1].total(), -2 * lStake);
    EXPECT_EQ(chairs[0].total(), lStake);
    EXPECT_EQ(chairs[2].total(), lStake);
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        const auto ends = sent(wChairID, MDM_GF_GAME, SUB_S_GAME_END);
        ASSERT_EQ(ends.size(), 1u);
        const auto GameEnd = as<CMD_S_GameEnd>(ends[0]);
        EXPECT_EQ(GameEnd.wLeftUser, 1);
        EXPECT_EQ(GameEnd.wProvideUser, INVALID_CHAIR);
    }
    // Nothing of the stopped hand acts any more, and the chair can be freed.
    EXPECT_TRUE(table->standUp(1));
    for (int nStep = 0; nStep < 200 && scheduler.runNextDue(); ++nStep) {
    }
    EXPECT_EQ(settlements.size(), 1u);
    EXPECT_FALSE(table->leaveHand(0));
}
