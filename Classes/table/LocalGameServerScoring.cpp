/*
 * Turns a settled hand into its final record. OnEventGameEnd first completes the winners' rights,
 * because both the copies in the record and the multipliers are read from them. A won hand is then
 * scored in two stages: calScore lays down zero-sum base payments and scoreWonHand multiplies
 * them. Without a providing chair the hand is drawn, and only a declared chair can cost points.
 * The record goes out before the banker changes.
 */
#include "Classes/table/LocalGameServer.h"

// The end of a hand: the winners' rights completed, the scores, the hand record for every
// seat and the banker of the next hand.

namespace {

struct SubRightTimes {
    DWORD dwRight;
    LONG lTimes;
};

// A sub right missing from this table leaves the score unchanged. Factors multiply: a declared
// chair winning on another's tile has CHR_MING_PAI and CHR_BAO_HU, so 2 * 2 = 4.
constexpr SubRightTimes kSubRightTimes[] = {
    {CHR_MING_SI_GUI, 2},    {CHR_SHOU_ZHUA_YI, 2},  {CHR_GANG_KAI, 2},   {CHR_KA_WU_XING, 2},
    {CHR_GANG_SHANG_PAO, 2}, {CHR_MING_PAI, 2},      {CHR_QIANG_GANG, 2}, {CHR_BAO_HU, 2},
    {CHR_AN_SI_GUI, 4},      {CHR_XIAO_SAN_YUAN, 4}, {CHR_QING_YI_SE, 4}, {CHR_DA_SAN_YUAN, 8},
};

// Only the first word is kept, so a right stored in a later word would reach neither the record
// nor the multipliers.
DWORD rightWord(const CChiHuRight& ChiHuRight) {
    DWORD dwRight[MAX_RIGHT_COUNT] = {};
    ChiHuRight.GetRightData(dwRight, MAX_RIGHT_COUNT);
    return dwRight[0];
}

// Product of the factors of every sub right present.
LONG subRightTimes(const CChiHuRight& ChiHuSubRight) {
    const DWORD dwRight = rightWord(ChiHuSubRight);
    LONG lTimes = 1;
    for (const auto& item : kSubRightTimes) {
        if (dwRight & item.dwRight) lTimes *= item.lTimes;
    }
    return lTimes;
}

}  // namespace

bool LocalGameServer::OnEventGameEnd(void* /*pNode*/) {
    CMD_S_GameEnd GameEnd{};
    GameEnd.wLeftUser = INVALID_CHAIR;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        GameEnd.dwChiHuKind[wChairID] = m_dwChiHuKind[wChairID];
        if (m_dwChiHuKind[wChairID] == WIK_CHI_HU) {
            if (m_bUserListen[wChairID]) {
                m_ChiHuSubRight[wChairID].orEqualWithRightData(CHR_MING_PAI);
                if (wChairID != m_wProvideUser) {
                    m_ChiHuSubRight[wChairID].orEqualWithRightData(CHR_BAO_HU);
                }
            }
            filtrateRight(wChairID, m_ChiHuRight[wChairID]);
            GameEnd.dwChiHuRight[wChairID] = rightWord(m_ChiHuRight[wChairID]);
            GameEnd.dwChiHuSubRight[wChairID] = rightWord(m_ChiHuSubRight[wChairID]);
        }
        // The winning tile is counted here, since settleChiHu and OnUserZiMo put it back into the
        // hand before settling.
        GameEnd.cbCardCount[wChairID] =
            m_gameLogic->switchToCardData(m_cbCardIndex[wChairID], GameEnd.cbCardData[wChairID]);
        GameEnd.bMingPai[wChairID] = m_bUserListen[wChairID];
    }
    GameEnd.wProvideUser = m_wProvideUser;
    GameEnd.cbProvideCard = m_cbProvideCard;

    const bool bWon = m_wProvideUser != INVALID_CHAIR;
    if (bWon) {
        scoreWonHand(GameEnd);
    } else if (m_wFirstListenUser != INVALID_CHAIR) {
        // The first chair to declare pays every other chair one cell: with a cell of 10 it ends at
        // -20, the others at +10 each.
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            if (wChairID == m_wFirstListenUser) continue;
            GameEnd.lGameScore[wChairID] += m_lCellScore;
            GameEnd.lGameScore[m_wFirstListenUser] -= m_lCellScore;
        }
    }

    sendGameEnd(GameEnd);
    // A drawn hand keeps its banker. With two winners the higher chair number takes over, as
    // scoreWonHand stores the last one it meets.
    if (bWon && m_wWinnerUser != INVALID_CHAIR) m_wBankerUser = m_wWinnerUser;
    return true;
}

// Base scores times the winners' multipliers. With one winner every chair, payers included,
// takes the winner's factors; with two, each winner its own, and the payer pays both.
void LocalGameServer::scoreWonHand(CMD_S_GameEnd& GameEnd) {
    LONG* lGameScore = GameEnd.lGameScore;
    calScore(lGameScore);

    BYTE cbWinnerCount = 0;
    LONG lMainTimes[GAME_PLAYER] = {1, 1, 1};
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (m_dwChiHuKind[wChairID] == WIK_NULL) continue;
        m_wWinnerUser = wChairID;
        cbWinnerCount++;
        lMainTimes[wChairID] = m_gameLogic->getChiHuActionRank(m_ChiHuRight[wChairID]);
    }
    if (cbWinnerCount == 0) return;

    const bool bOneWinner = cbWinnerCount == 1;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        const WORD wRightUser = bOneWinner ? m_wWinnerUser : wChairID;
        lGameScore[wChairID] *= subRightTimes(m_ChiHuSubRight[wRightUser]);
        if (bOneWinner || lGameScore[wChairID] >= 0) lGameScore[wChairID] *= lMainTimes[wRightUser];
    }
    if (bOneWinner) return;
    // The payer's total is rebuilt from the winners' so the sum stays zero: base scores +1, +1, -2
    // with winners' factors 4 and 1 become +4, +1, -5.
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (lGameScore[wChairID] >= 0) continue;
        LONG lOthers = 0;
        for (WORD wUser = 0; wUser < GAME_PLAYER; ++wUser) {
            if (wUser != wChairID) lOthers += lGameScore[wUser];
        }
        lGameScore[wChairID] = -lOthers;
    }
}

void LocalGameServer::calScore(LONG lScore[GAME_PLAYER]) {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) lScore[wChairID] = 0;
    for (WORD wWinner = 0; wWinner < GAME_PLAYER; ++wWinner) {
        if (m_dwChiHuKind[wWinner] == WIK_NULL) continue;
        for (WORD wPayer = 0; wPayer < GAME_PLAYER; ++wPayer) {
            // A self-drawn win is paid by both other chairs, any other win by the provider alone.
            const bool bPays =
                wWinner == m_wProvideUser ? wPayer != wWinner : wPayer == m_wProvideUser;
            if (!bPays) continue;
            // A declared payer pays double: on a self-drawn win with a cell of 1 and one declared
            // payer, the payers lose 2 and 1 and the winner gains 3.
            const LONG lScoreTimes = m_bUserListen[wPayer] ? 2 : 1;
            lScore[wPayer] -= m_lCellScore * lScoreTimes;
            lScore[wWinner] += m_lCellScore * lScoreTimes;
        }
    }
}

void LocalGameServer::filtrateRight(WORD wChairID, CChiHuRight& ChiHuRight) {
    if (wChairID == m_wProvideUser) ChiHuRight.orEqualWithRightData(CHR_ZI_MO);
}
