#include <cstring>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/TableFrameMessages.h"
#include "Classes/table/GameProtocol.h"
#include "engine/core/Random.h"
#include "tests/server/room/RecordingJournal.h"
#include "tests/server/room/RoomTableFixture.h"
#include "tests/server/room/TableSnapshot.h"

// A journaled hand: the table writes its deal and every command before playing it, the
// journal played into a fresh table server passes through the same states, and a table
// resumed from part of a journal stands where the live one stood and plays the hand out.

namespace {

class HandReplayTest : public RoomTableTest {
  protected:
    HandReplayTest() { useJournal(journal); }

    void useJournal(RecordingJournal& target) {
        table = std::make_unique<RoomTable>(0, settings, scheduler, *this, &target);
    }

    // The states a fresh table server passes through when the hand is played into it: before
    // each command, then once the hand's delayed end has run.
    static std::vector<std::string> replayedStates(const JournaledHand& hand) {
        tw::Scheduler replayScheduler;
        auto server = tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer(replayScheduler));
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID)
            server->setSeat(wChairID, nullptr);
        server->setCellScore(hand.start.lCellScore);
        server->startHand(hand.start.deal);
        std::vector<std::string> states;
        for (const JournalCommand& command : hand.commands) {
            states.push_back(snapshotOf(*server));
            server->OnGameWithCommand(command.wSubCmdID, command.data.data(),
                                      static_cast<WORD>(command.data.size()), command.wChairID);
        }
        while (replayScheduler.runNextDue()) {
        }
        states.push_back(snapshotOf(*server));
        return states;
    }

    RecordingJournal journal;
};

}  // namespace

// Seeded hands of bots with piao, each played live and replayed from its journal: the same
// state before every command and at the end, the deal the table announced, and the hand's
// settlement naming its journal.
TEST_F(HandReplayTest, ALiveHandAndItsJournalPassThroughTheSameStates) {
    const std::uint64_t seeds[] = {1, 7, 42, 2027, 90210};
    std::vector<std::string> live;
    journal.onCommand = [&](const JournalCommand&) { live.push_back(snapshotOf(table->server())); };
    for (std::size_t nHand = 0; nHand < std::size(seeds); ++nHand) {
        SCOPED_TRACE(seeds[nHand]);
        tw::seedRandom(seeds[nHand]);
        live.clear();
        if (nHand == 0) {
            seatBots({1, 0, 2});
        } else {
            for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
                table->setPiao(wChairID, static_cast<BYTE>(wChairID));
                table->setReady(wChairID);
            }
        }
        ASSERT_TRUE(runUntilSettled(nHand + 1));
        live.push_back(snapshotOf(table->server()));
        const JournaledHand& hand = journal.hands.at(nHand);
        EXPECT_EQ(settlements.back().handId, hand.handId);
        EXPECT_GT(hand.commands.size(), 10u);
        EXPECT_EQ(hand.start.lCellScore, settings.lCellScore);
        EXPECT_EQ(hand.start.dwUserID[2], 103u);
        EXPECT_EQ(std::memcmp(hand.start.deal.cbWallCard,
                              dealForSeed(hand.start.deal.seed, 0).cbWallCard, MAX_REPERTORY),
                  0);
        const auto replayed = replayedStates(hand);
        ASSERT_EQ(replayed.size(), live.size());
        for (std::size_t i = 0; i < live.size(); ++i) {
            ASSERT_EQ(replayed[i], live[i]) << "state " << i << " of " << live.size();
        }
        for (std::size_t i = 1; i < hand.commands.size(); ++i) {
            EXPECT_LE(hand.commands[i - 1].atMillis, hand.commands[i].atMillis);
        }
    }
    EXPECT_EQ(journal.nOutOfOrder, 0);
    EXPECT_EQ(nBadMessages, 0);
}

// The room's process dies in the middle of a hand; a new table rebuilt from what the journal
// held stands exactly where the old one stood, waits the whole action time for the players
// to come back, gives a returning chair the running hand, and plays the hand to its end in
// the same journal.
TEST_F(HandReplayTest, AResumedTableStandsWhereTheLiveOneStoodAndPlaysTheHandOut) {
    tw::seedRandom(515);
    seatBots({2, 1, 0});
    ASSERT_TRUE(runDiscards(5));
    const std::string liveState = snapshotOf(table->server());
    const JournaledHand written = journal.hands.at(0);
    table.reset();
    for (auto& pBot : bots) pBot.reset();
    for (auto& chairPackets : packets) chairPackets.clear();

    RecordingJournal resumedJournal;
    resumedJournal.hands.push_back(written);
    useJournal(resumedJournal);
    ASSERT_TRUE(table->resumeHand(written));
    EXPECT_FALSE(table->resumeHand(written)) << "a busy table takes no second hand";
    EXPECT_TRUE(table->isPlaying());
    EXPECT_EQ(snapshotOf(table->server()), liveState);
    EXPECT_EQ(table->handId(), written.handId);
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        EXPECT_EQ(table->getUserID(wChairID), 101u + wChairID);
        EXPECT_FALSE(table->isConnected(wChairID));
        EXPECT_FALSE(table->isTrustee(wChairID));
    }

    // Nobody plays for the missing players until the action time has passed since the resume.
    const std::size_t nWritten = written.commands.size();
    scheduler.update(settings.fActionTimeout - 0.5f);
    EXPECT_EQ(resumedJournal.hands[0].commands.size(), nWritten);
    EXPECT_EQ(snapshotOf(table->server()), liveState);

    table->setConnected(1, true);
    table->enterTable(1);
    const auto scenes = sent(1, MDM_GF_FRAME, SUB_GF_SCENE);
    ASSERT_EQ(scenes.size(), 1u);
    ASSERT_EQ(scenes[0].data.size(), sizeof(CMD_S_StatusPlay));
    CMD_S_StatusPlay StatusPlay;
    std::memcpy(&StatusPlay, scenes[0].data.data(), sizeof(StatusPlay));
    EXPECT_EQ(StatusPlay.cbLeftCardCount, table->server().getLeftCardCount());
    EXPECT_EQ(StatusPlay.wCurrentUser, table->server().getCurrentUser());
    EXPECT_EQ(StatusPlay.cbDiscardCount[0], table->server().getDiscardCount(0));

    ASSERT_TRUE(runUntilSettled(1));
    const JournaledHand& finished = resumedJournal.hands[0];
    EXPECT_GT(finished.commands.size(), nWritten);
    EXPECT_EQ(resumedJournal.nOutOfOrder, 0);
    EXPECT_GE(finished.commands[nWritten].atMillis, written.commands.back().atMillis);
    ASSERT_EQ(settlements.size(), 1u);
    EXPECT_EQ(settlements[0].handId, written.handId);
    const auto replayed = replayedStates(finished);
    EXPECT_EQ(replayed.back(), snapshotOf(table->server()));
    EXPECT_EQ(settlements[0].chairs[0].lPiaoScore + settlements[0].chairs[1].lPiaoScore +
                  settlements[0].chairs[2].lPiaoScore,
              0);
}

// A journal that cannot take the hand keeps it from being dealt; one that cannot take a
// command keeps the command from being played, and the hand stands where it was.
TEST_F(HandReplayTest, WhatTheJournalCannotTakeDoesNotHappen) {
    tw::seedRandom(8);
    journal.bFailing = true;
    seatBots({0, 0, 0});
    EXPECT_FALSE(table->isPlaying());
    EXPECT_TRUE(journal.hands.empty());
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        EXPECT_FALSE(table->isReady(wChairID));
    }

    journal.bFailing = false;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) table->setReady(wChairID);
    ASSERT_TRUE(table->isPlaying());
    const WORD wBanker = table->server().getCurrentUser();
    const std::string dealt = snapshotOf(table->server());
    journal.bFailing = true;
    BYTE cbCards[MAX_COUNT] = {};
    LocalGameLogic().switchToCardData(table->server().getCardIndex(wBanker), cbCards);
    CMD_C_OutCard OutCard{cbCards[0]};
    EXPECT_TRUE(table->gameCommand(wBanker, SUB_C_OUT_CARD, &OutCard, sizeof(OutCard)));
    EXPECT_EQ(snapshotOf(table->server()), dealt);
    EXPECT_TRUE(journal.hands[0].commands.empty());
}
