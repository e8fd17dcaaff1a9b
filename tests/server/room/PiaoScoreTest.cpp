/*
 * Runs piaoScore over a table of finished hands and compares each chair's result with the expected
 * one, at a cell score of 1 and of 5.
 */
#include <gtest/gtest.h>

#include "Classes/rules/ActionCodes.h"
#include "server/room/PiaoScore.h"

// Every chair that pays in the hand pays each winner (winner's piao + its own) cells.
TEST(PiaoScore, PayersPayEachWinnerBothPiaoInCells) {
    struct Case {
        const char* name;
        DWORD dwChiHuKind[GAME_PLAYER];
        LONG lGameScore[GAME_PLAYER];
        BYTE cbPiao[GAME_PLAYER];
        LONG lExpected[GAME_PLAYER];
    };
    // In these hands the payers are the chairs with a negative hand score, and they pay only if
    // someone won. With two winners, chair 2 (piao 1) pays 1 + 1 to chair 0 and 2 + 1 to chair 1,
    // hence {2, 3, -5}.
    const Case cases[] = {
        {"self-drawn: both others pay", {0, WIK_CHI_HU, 0}, {-2, 4, -2}, {2, 1, 0}, {-3, 4, -1}},
        {"on a discard: only the discarder pays",
         {WIK_CHI_HU, 0, 0},
         {8, 0, -8},
         {1, 2, 2},
         {3, 0, -3}},
        {"no piao chosen", {WIK_CHI_HU, 0, 0}, {8, -4, -4}, {0, 0, 0}, {0, 0, 0}},
        {"two winners on one discard",
         {WIK_CHI_HU, WIK_CHI_HU, 0},
         {2, 4, -6},
         {1, 2, 1},
         {2, 3, -5}},
        {"drawn hand with a declared payer", {0, 0, 0}, {1, 1, -2}, {2, 2, 2}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMD_S_GameEnd GameEnd{};
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            GameEnd.dwChiHuKind[wChairID] = c.dwChiHuKind[wChairID];
            GameEnd.lGameScore[wChairID] = c.lGameScore[wChairID];
        }
        for (LONG lCell : {1, 5}) {
            // No case expects 99, so a chair that piaoScore left unwritten, even one due zero,
            // fails.
            LONG lPiao[GAME_PLAYER] = {99, 99, 99};
            piaoScore(GameEnd, c.cbPiao, lCell, lPiao);
            for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
                EXPECT_EQ(lPiao[wChairID], c.lExpected[wChairID] * lCell) << "chair " << wChairID;
            }
        }
    }
}
