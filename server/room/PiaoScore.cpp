/*
 * Works out the piao payments of a finished hand, one winner and payer pair at a time.
 */
#include "server/room/PiaoScore.h"

#include "Classes/rules/ActionCodes.h"

void piaoScore(const CMD_S_GameEnd& GameEnd, const BYTE cbPiao[GAME_PLAYER], LONG lCellScore,
               LONG lPiaoScore[GAME_PLAYER]) {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) lPiaoScore[wChairID] = 0;
    for (WORD wWinner = 0; wWinner < GAME_PLAYER; ++wWinner) {
        if (GameEnd.dwChiHuKind[wWinner] != WIK_CHI_HU) continue;
        for (WORD wPayer = 0; wPayer < GAME_PLAYER; ++wPayer) {
            // A chair pays only if its hand score is negative, so an uninvolved chair at 0 pays
            // nothing.
            if (wPayer == wWinner || GameEnd.lGameScore[wPayer] >= 0) continue;
            // Winner's piao 1, payer's 2 and a cell of 10 make (1 + 2) * 10 = 30.
            const LONG lPay = (cbPiao[wWinner] + cbPiao[wPayer]) * lCellScore;
            lPiaoScore[wPayer] -= lPay;
            lPiaoScore[wWinner] += lPay;
        }
    }
}
