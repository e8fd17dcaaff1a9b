/*
 * Puts a room table into a hand with known tiles and then plays it through the same command entry
 * for every chair. deal must come first, since it creates the table the other methods use. What
 * the table sends is recorded per chair in the fixture; discardsHeardBy and rejoin decode those
 * records.
 */
#include "tests/server/room/RoomDealtTable.h"

#include <cstring>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/SeatCommands.h"
#include "server/room/JournaledHand.h"
#include "tests/table/TableFixture.h"

// The table takes a chosen deal the way it takes a hand back from its journal: every seat
// held for a dropped player, who then comes back.
void RoomDealtTableTest::deal(WORD wBankerUser, const std::vector<BYTE> (&hands)[GAME_PLAYER],
                              BYTE cbBankerCard, const std::vector<BYTE>& draws,
                              HandJournal* pJournal) {
    table = std::make_unique<RoomTable>(0, settings, scheduler, *this, pJournal);
    JournaledHand hand;
    hand.start.lCellScore = settings.lCellScore;
    hand.start.deal.wBankerUser = wBankerUser;
    // The hand carries the wall and no commands, so the table resumes it right at the deal, with
    // nothing to replay.
    const Tiles wall = buildWall(hands, cbBankerCard, draws);
    std::memcpy(hand.start.deal.cbWallCard, wall.data(), MAX_REPERTORY);
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        hand.start.dwUserID[wChairID] = 101 + wChairID;
    }
    if (pJournal != nullptr) {
        // The hand is entered in the journal before the table resumes it, because later commands
        // are written under the id given here. RecordingJournal, for one, refuses ids below 1.
        const auto handId = pJournal->handStarted(hand.start);
        ASSERT_TRUE(handId.has_value());
        hand.handId = *handId;
    }
    ASSERT_TRUE(table->resumeHand(hand));
    // Resuming leaves the seats held for dropped players; without this the chairs would not count
    // as connected.
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        table->setConnected(wChairID, true);
    }
}

// A command the table refuses fails the test here, so only moves legal at that moment can be sent
// this way.
void RoomDealtTableTest::discard(WORD wChairID, BYTE cbCardData) {
    const CMD_C_OutCard OutCard{cbCardData};
    EXPECT_TRUE(table->gameCommand(wChairID, SUB_C_OUT_CARD, &OutCard, sizeof(OutCard)));
}

void RoomDealtTableTest::answer(WORD wChairID, BYTE cbOperateCode, BYTE cbOperateCard) {
    CMD_C_OperateCard OperateCard{};
    OperateCard.cbOperateCode = cbOperateCode;
    OperateCard.cbOperateCard[0] = cbOperateCard;
    EXPECT_TRUE(
        table->gameCommand(wChairID, SUB_C_OPERATE_CARD, &OperateCard, sizeof(OperateCard)));
}

std::vector<std::pair<WORD, BYTE>> RoomDealtTableTest::discardsHeardBy(WORD wChairID) const {
    std::vector<std::pair<WORD, BYTE>> heard;
    for (const SentPacket& packet : sent(wChairID, MDM_GF_GAME, SUB_S_OUT_CARD)) {
        CMD_S_OutCard OutCard{};
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the
        // copy is therefore bounded for a packet of the wrong size.
        EXPECT_EQ(packet.data.size(), sizeof(OutCard));
        std::memcpy(&OutCard, packet.data.data(), std::min(packet.data.size(), sizeof(OutCard)));
        heard.emplace_back(OutCard.wOutCardUser, OutCard.cbOutCardData);
    }
    return heard;
}

CMD_S_StatusPlay RoomDealtTableTest::rejoin(WORD wChairID) {
    table->setConnected(wChairID, false);
    table->setConnected(wChairID, true);
    // Leaves only what entering the table sends, so exactly one scene is expected below. It also
    // empties what discardsHeardBy later reports for this chair.
    packets[wChairID].clear();
    table->enterTable(wChairID);
    // Stays all zero when the scene is missing, repeated or of another size; a size mismatch alone
    // shows only in the caller's checks.
    CMD_S_StatusPlay StatusPlay{};
    const auto scenes = sent(wChairID, MDM_GF_FRAME, SUB_GF_SCENE);
    EXPECT_EQ(scenes.size(), 1u);
    if (scenes.size() == 1 && scenes[0].data.size() == sizeof(StatusPlay)) {
        std::memcpy(&StatusPlay, scenes[0].data.data(), sizeof(StatusPlay));
    }
    return StatusPlay;
}
