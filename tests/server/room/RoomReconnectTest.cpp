#include <cstring>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/TableFrameMessages.h"
#include "Classes/table/GameProtocol.h"
#include "engine/core/Random.h"
#include "tests/server/room/RoomDealtTable.h"
#include "tests/server/room/RoomTableFixture.h"
#include "tests/support/TableHands.h"

// A dropped chair keeps its seat and is played by the computer player; coming back it gets
// the running hand as its chair may see it, and the hand finishes.

namespace {

std::vector<BYTE> sortedNonZero(const BYTE* pBegin, const BYTE* pEnd) {
    std::vector<BYTE> tiles;
    for (const BYTE* p = pBegin; p != pEnd; ++p) {
        if (*p != 0) tiles.push_back(*p);
    }
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

std::vector<BYTE> tableHand(const LocalGameServer& server, WORD wChairID) {
    BYTE cbCardData[MAX_COUNT] = {};
    LocalGameLogic().switchToCardData(server.getCardIndex(wChairID), cbCardData);
    return sortedNonZero(cbCardData, cbCardData + MAX_COUNT);
}

}  // namespace

TEST_F(RoomTableTest, ADroppedChairIsPlayedForAndGetsTheRunningHandBack) {
    tw::seedRandom(2024);
    const BYTE cbPiao[GAME_PLAYER] = {0, 1, 2};
    seatBots(cbPiao);
    ASSERT_TRUE(runDiscards(3));

    bDisconnected[1] = true;
    table->setConnected(1, false);
    EXPECT_TRUE(table->isTrustee(1));
    const auto trustees = sent(0, MDM_GF_GAME, SUB_S_TRUSTEE);
    ASSERT_EQ(trustees.size(), 1u);
    EXPECT_EQ(trustees[0].data[0], 1);
    // Chair 1 has discarded at least once without its client.
    ASSERT_TRUE(runDiscards(4)) << "the hand ended before the chair came back";

    bDisconnected[1] = false;
    packets[1].clear();
    bots[1].reset();
    table->setConnected(1, true);
    EXPECT_FALSE(table->isTrustee(1));
    table->enterTable(1);
    const auto options = sent(1, MDM_GF_FRAME, SUB_GF_OPTION);
    const auto scenes = sent(1, MDM_GF_FRAME, SUB_GF_SCENE);
    ASSERT_EQ(options.size(), 1u);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(options[0].data[0], GAME_STATUS_PLAY);
    ASSERT_EQ(scenes[0].data.size(), sizeof(CMD_S_StatusPlay));
    CMD_S_StatusPlay StatusPlay;
    std::memcpy(&StatusPlay, scenes[0].data.data(), sizeof(StatusPlay));

    const LocalGameServer& server = table->server();
    std::vector<BYTE> own = sortedNonZero(StatusPlay.cbCardData, StatusPlay.cbCardData + MAX_COUNT);
    if (StatusPlay.cbSendCardData != 0) own.push_back(StatusPlay.cbSendCardData);
    std::sort(own.begin(), own.end());
    EXPECT_EQ(own, tableHand(server, 1));
    EXPECT_EQ(StatusPlay.cbLeftCardCount, server.getLeftCardCount());
    EXPECT_EQ(StatusPlay.wBankerUser, server.getBankerUser());
    EXPECT_EQ(StatusPlay.wCurrentUser, server.getCurrentUser());
    EXPECT_EQ(StatusPlay.cbPiaoEnabled, 1);
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        SCOPED_TRACE(wChairID);
        // The pile, with the discard still open to claims on top of it.
        std::vector<BYTE> pile(server.getDiscardCard(wChairID),
                               server.getDiscardCard(wChairID) + server.getDiscardCount(wChairID));
        if (server.getOutCardData() != 0 && server.getOutCardUser() == wChairID) {
            pile.push_back(server.getOutCardData());
        }
        EXPECT_EQ(std::vector<BYTE>(
                      StatusPlay.cbDiscardCard[wChairID],
                      StatusPlay.cbDiscardCard[wChairID] + StatusPlay.cbDiscardCount[wChairID]),
                  pile);
        EXPECT_EQ(StatusPlay.cbWeaveCount[wChairID], server.getWeaveItemCount(wChairID));
        EXPECT_EQ(StatusPlay.cbMingFlag[wChairID], server.isUserListen(wChairID) ? 1 : 0);
        if (!server.isUserListen(wChairID)) {
            // Nothing of a concealed hand goes out.
            const BYTE* pMing = StatusPlay.cbMingCardData[wChairID];
            EXPECT_TRUE(sortedNonZero(pMing, pMing + MAX_COUNT).empty());
        }
    }

    // The chair's new client does not play: the clocks still bring the hand to its end.
    ASSERT_TRUE(runUntilSettled(1));
    EXPECT_EQ(settlements[0].chairs[1].dwUserID, 102u);
    EXPECT_EQ(nBadMessages, 0);
}

// A returning chair sees the piles and the last-discard mark as it saw them live: the discard
// still open to claims lies on its chair's pile and is marked (so a claim takes that tile, not
// the one before), it stays marked after the next draw, and a claim takes it and the mark away.
// A win on it is no claim: in the moment before the hand's end goes out it is still there.
TEST_F(RoomDealtTableTest, TheRebuiltSceneShowsTheLastDiscardOnItsPileAndMarked) {
    using TableHands::kPungOrWinBankerCard;
    using TableHands::kPungOrWinHands;
    const struct {
        const char* name;
        std::vector<std::pair<WORD, BYTE>> answers;  // (chair, answer) after chair 2's 0x25
        std::vector<BYTE> pile2;                     // chair 2's pile in the scene
        WORD wMarkedUser;
        BYTE cbActionMask;  // chair 1's offer in the scene
    } cases[] = {
        {"open to claims", {}, {0x25}, 2, WIK_PENG},
        {"passed, and the next chair drew", {{1, WIK_NULL}, {0, WIK_NULL}}, {0x25}, 2, WIK_NULL},
        {"punged", {{1, WIK_PENG}, {0, WIK_NULL}}, {}, INVALID_CHAIR, WIK_NULL},
        {"won on by chair 0", {{1, WIK_NULL}, {0, WIK_CHI_HU}}, {0x25}, 2, WIK_NULL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deal(2, kPungOrWinHands, kPungOrWinBankerCard);
        discard(2, 0x25);
        for (const auto& [wChairID, cbAnswer] : c.answers) answer(wChairID, cbAnswer);
        const CMD_S_StatusPlay StatusPlay = rejoin(1);
        EXPECT_EQ(std::vector<BYTE>(StatusPlay.cbDiscardCard[2],
                                    StatusPlay.cbDiscardCard[2] + StatusPlay.cbDiscardCount[2]),
                  c.pile2);
        EXPECT_EQ(StatusPlay.wOutCardUser, c.wMarkedUser);
        EXPECT_EQ(StatusPlay.cbOutCardData, c.wMarkedUser == 2 ? 0x25 : 0);
        EXPECT_EQ(StatusPlay.cbActionMask, c.cbActionMask);
        EXPECT_EQ(StatusPlay.cbDiscardCount[0] + StatusPlay.cbDiscardCount[1], 0);
        EXPECT_TRUE(preconditions.reports().empty());
    }
}
