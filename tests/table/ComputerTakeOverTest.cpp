#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Classes/table/LocalGameAIProcess.h"
#include "Classes/table/TableSimulation.h"
#include "engine/core/Precondition.h"
#include "engine/core/Random.h"

// A computer player that takes a chair over in the middle of a hand sees the chair's hand as
// the table holds it and plays on from there without a refused command.

namespace {

std::vector<BYTE> heldTiles(const LocalGameAIProcess& player) {
    std::vector<BYTE> tiles(player.getHandCard(), player.getHandCard() + MAX_COUNT);
    tiles.erase(std::remove(tiles.begin(), tiles.end(), 0), tiles.end());
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

std::vector<BYTE> tableTiles(const LocalGameServer& server, WORD wChairID) {
    BYTE cbCardData[MAX_COUNT] = {};
    const BYTE cbCount =
        LocalGameLogic().switchToCardData(server.getCardIndex(wChairID), cbCardData);
    return std::vector<BYTE>(cbCardData, cbCardData + cbCount);
}

// A declared chair between its turns waits on some tile.
bool declaredHandWaits(const LocalGameServer& server, WORD wChairID) {
    LocalGameLogic gameLogic;
    CChiHuRight ChiHuRight;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (gameLogic.analyseChiHuCard(server.getCardIndex(wChairID),
                                       server.getWeaveItemArray(wChairID),
                                       server.getWeaveItemCount(wChairID),
                                       gameLogic.switchToCardData(i), ChiHuRight) == WIK_CHI_HU) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Chairs 1 and 2 get a fresh computer player after every step of play: each resumes the hand
// from the table alone, holds exactly the chair's tiles, keeps a declared hand waiting, and the
// hands all play to their end.
TEST(ComputerTakeOver, FreshPlayersResumedAtEveryStepFinishEveryHand) {
    tw::seedRandom(515151);
    tw::PreconditionCapture preconditions;
    TableSimulation simulation;
    LocalGameServer& server = simulation.server();
    long nMismatches = 0;
    long nTakeOvers = 0;
    long nBrokenDeclarations = 0;
    simulation.setStepObserver([&] {
        for (WORD wChairID = 1; wChairID < GAME_PLAYER; ++wChairID) {
            server.setComputerSeat(wChairID);
            LocalGameAIProcess* pPlayer = server.AIProcessWithChair(wChairID);
            pPlayer->resumeWithTable(server);
            ++nTakeOvers;
            if (server.isHandSettled()) continue;
            const bool bSlotsRight =
                pPlayer->getHandSlotCount() == MAX_COUNT - 3 * server.getWeaveItemCount(wChairID);
            if (heldTiles(*pPlayer) != tableTiles(server, wChairID) || !bSlotsRight) ++nMismatches;
        }
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            const bool bBetweenTurns = server.getCurrentUser() != wChairID &&
                                       server.isUserListen(wChairID) &&
                                       !server.isListenOutPending(wChairID);
            if (!server.isHandSettled() && bBetweenTurns && !declaredHandWaits(server, wChairID)) {
                ++nBrokenDeclarations;
            }
        }
    });
    int nDeclared = 0;
    for (int nHand = 0; nHand < 400; ++nHand) {
        TableSimulation::HandResult result;
        ASSERT_TRUE(simulation.playHand(result)) << "hand " << nHand << " did not finish";
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            nDeclared += result.pGameEnd->bMingPai[wChairID];
        }
    }
    EXPECT_GT(nTakeOvers, 0);
    EXPECT_EQ(nMismatches, 0);
    EXPECT_EQ(nBrokenDeclarations, 0);
    EXPECT_GT(nDeclared, 0);
    EXPECT_TRUE(preconditions.reports().empty())
        << preconditions.reports().size()
        << " refused, first: " << preconditions.reports().front().function << ": "
        << preconditions.reports().front().expression;
}
