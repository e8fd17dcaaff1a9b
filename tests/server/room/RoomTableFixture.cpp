/*
 * Runs one table on a scheduler the test steps by hand, with the fixture itself as the table's
 * listener. Messages from the table are recorded per chair and game messages passed on to that
 * chair's bot, whose commands return through gameCommand. A refusal in either direction raises
 * nBadMessages.
 */
#include "tests/server/room/RoomTableFixture.h"

#include "Classes/table/GameProtocol.h"

RoomTableTest::RoomTableTest() {
    settings.lCellScore = 10;
    table = std::make_unique<RoomTable>(0, settings, scheduler, *this);
}

RoomTableTest::~RoomTableTest() {
    // Members are destroyed in reverse order, which would take the packets and bots before the
    // table that reports to them.
    table.reset();
    for (auto& pBot : bots) pBot.reset();
}

void RoomTableTest::sendToChair(WORD wTableID, WORD wChairID, WORD wMainCmdID, WORD wSubCmdID,
                                const void* pData, WORD wDataSize) {
    if (wChairID >= GAME_PLAYER || bDisconnected[wChairID]) return;
    const auto* pBytes = static_cast<const BYTE*>(pData);
    packets[wChairID].push_back({wMainCmdID, wSubCmdID, {pBytes, pBytes + wDataSize}});
    if (wMainCmdID == MDM_GF_GAME && bots[wChairID] &&
        !bots[wChairID]->receive(wSubCmdID, pData, wDataSize)) {
        ++nBadMessages;
    }
}

// Counted before this hand is added: if ends go out only after storing, the second stored hand
// shows 1 for each chair.
void RoomTableTest::storeHand(const HandSettlement&) {
    std::array<std::size_t, GAME_PLAYER> nEnds{};
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        nEnds[wChairID] = sent(wChairID, MDM_GF_GAME, SUB_S_GAME_END).size();
    }
    endsSentAtStore.push_back(nEnds);
}

void RoomTableTest::handSettled(const HandSettlement& settlement) {
    settlements.push_back(settlement);
}

void RoomTableTest::seatBots(const BYTE (&cbPiao)[GAME_PLAYER]) {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        bots[wChairID] = std::make_unique<WireBot>(
            wChairID, scheduler, [this, wChairID](WORD wSubCmdID, const void* pData, WORD wSize) {
                if (!table->gameCommand(wChairID, wSubCmdID, pData, wSize)) ++nBadMessages;
            });
        ASSERT_TRUE(table->sitDown(wChairID, 101 + wChairID));
        table->enterTable(wChairID);
    }
    // A separate loop, so nobody is ready before all are seated; piao comes first because the last
    // ready can start the hand.
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (cbPiao[wChairID] != 0) {
            EXPECT_TRUE(table->setPiao(wChairID, cbPiao[wChairID]));
        }
        table->setReady(wChairID);
    }
}

// nHands is the total since construction, not a number of further hands.
bool RoomTableTest::runUntilSettled(std::size_t nHands, int nMaxSteps) {
    for (int nStep = 0; nStep < nMaxSteps; ++nStep) {
        if (settlements.size() >= nHands) return true;
        if (!scheduler.runNextDue()) return settlements.size() >= nHands;
    }
    return false;
}

bool RoomTableTest::runDiscards(std::size_t nDiscards) {
    // The target is relative: with 3 discards heard, asking for 2 waits for 5.
    const std::size_t nTarget = sent(0, MDM_GF_GAME, SUB_S_OUT_CARD).size() + nDiscards;
    while (sent(0, MDM_GF_GAME, SUB_S_OUT_CARD).size() < nTarget) {
        if (!table->isPlaying() || !scheduler.runNextDue()) return false;
    }
    // The step that brought the last discard may also have ended the hand.
    return table->isPlaying();
}

std::vector<SentPacket> RoomTableTest::sent(WORD wChairID, WORD wMainCmdID, WORD wSubCmdID) const {
    std::vector<SentPacket> found;
    for (const SentPacket& packet : packets[wChairID]) {
        if (packet.wMainCmdID == wMainCmdID && packet.wSubCmdID == wSubCmdID) {
            found.push_back(packet);
        }
    }
    return found;
}
