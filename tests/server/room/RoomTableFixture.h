#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Precondition.h"
#include "engine/core/Scheduler.h"
#include "server/room/RoomTable.h"
#include "tests/server/room/WireBot.h"

// One packet a chair's user was sent.
struct SentPacket {
    WORD wMainCmdID;
    WORD wSubCmdID;
    std::vector<BYTE> data;
};

// A room of one table on a virtual clock: it keeps every packet sent to each chair, hands the
// game messages to that chair's bot (when the chair has one), and records the statuses and
// settlements the table reports.
class RoomTableTest : public ::testing::Test, public RoomTableListener {
  protected:
    RoomTableTest();
    ~RoomTableTest() override;

    void sendToChair(WORD wTableID, WORD wChairID, WORD wMainCmdID, WORD wSubCmdID,
                     const void* pData, WORD wDataSize) override;
    void chairStatusChanged(WORD wTableID, WORD wChairID) override { ++nChairStatusChanges; }
    void tableStatusChanged(WORD wTableID) override { ++nTableStatusChanges; }
    void storeHand(const HandSettlement& settlement) override;
    void handSettled(const HandSettlement& settlement) override;

    // Seats users 101, 102, 103 with a bot each, enters the table and readies them with the
    // given piao choices.
    void seatBots(const BYTE (&cbPiao)[GAME_PLAYER]);
    // Runs the clock until the hand count reaches nHands (false if it stalls).
    bool runUntilSettled(std::size_t nHands, int nMaxSteps = 200000);
    // Runs the clock until chair 0 has heard nDiscards more discards (false if the hand
    // ended or stalled first).
    bool runDiscards(std::size_t nDiscards);
    // The packets of one sub command sent to a chair.
    std::vector<SentPacket> sent(WORD wChairID, WORD wMainCmdID, WORD wSubCmdID) const;

    RoomTableSettings settings;
    tw::Scheduler scheduler;
    std::unique_ptr<RoomTable> table;
    std::unique_ptr<WireBot> bots[GAME_PLAYER];
    std::vector<SentPacket> packets[GAME_PLAYER];
    std::vector<HandSettlement> settlements;
    // Per stored hand, how many hand records each chair had been sent when it was stored.
    std::vector<std::array<std::size_t, GAME_PLAYER>> endsSentAtStore;
    int nChairStatusChanges = 0;
    int nTableStatusChanges = 0;
    int nBadMessages = 0;
    bool bDisconnected[GAME_PLAYER] = {};
    tw::PreconditionCapture preconditions;
};
