#include "Classes/table/LocalGameServer.h"

// The table's consistency check, for tests and debug builds: every tile of the deck is in
// exactly one place and every hand has a size the turn allows.

namespace {

// Counts one tile into cbCount; false for a byte that is no tile.
bool countTile(const LocalGameLogic& gameLogic, BYTE cbCardData, int nCount[MAX_INDEX]) {
    if (!gameLogic.isValidCard(cbCardData)) return false;
    nCount[gameLogic.switchToCardIndex(cbCardData)]++;
    return true;
}

}  // namespace

bool LocalGameServer::tableIsOk() const {
    if (m_cbSendCardCount == 0) return true;  // no hand dealt yet
    if (m_cbLeftCardCount > MAX_REPERTORY) return false;

    int nCount[MAX_INDEX] = {};
    for (BYTE i = 0; i < m_cbLeftCardCount; ++i) {
        if (!countTile(*m_gameLogic, m_cbWallCard[i], nCount)) return false;
    }
    BYTE cbWinnerCount = 0;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (m_cbWeaveItemCount[wChairID] > MAX_WEAVE) return false;
        if (m_cbDiscardCount[wChairID] > CountArray(m_cbDiscardCard[wChairID])) return false;
        for (BYTE i = 0; i < MAX_INDEX; ++i) nCount[i] += m_cbCardIndex[wChairID][i];
        for (BYTE i = 0; i < m_cbWeaveItemCount[wChairID]; ++i) {
            for (BYTE cbCardData : m_WeaveItemArray[wChairID][i].cbCardData) {
                if (cbCardData != 0 && !countTile(*m_gameLogic, cbCardData, nCount)) return false;
            }
        }
        for (BYTE i = 0; i < m_cbDiscardCount[wChairID]; ++i) {
            if (!countTile(*m_gameLogic, m_cbDiscardCard[wChairID][i], nCount)) return false;
        }
        if (m_dwChiHuKind[wChairID] == WIK_CHI_HU) cbWinnerCount++;
    }
    if (m_wOutCardUser < GAME_PLAYER && m_cbOutCardData != 0 &&
        !countTile(*m_gameLogic, m_cbOutCardData, nCount)) {
        return false;
    }
    // Every winner on another chair's tile holds that tile, and a robbed kong keeps it too:
    // one tile, counted several times.
    const bool bSelfDrawn =
        m_wProvideUser < GAME_PLAYER && m_dwChiHuKind[m_wProvideUser] == WIK_CHI_HU;
    if (m_bHandSettled && cbWinnerCount > 0 && !bSelfDrawn) {
        if (!m_gameLogic->isValidCard(m_cbChiHuCard)) return false;
        nCount[m_gameLogic->switchToCardIndex(m_cbChiHuCard)] -= cbWinnerCount - 1 + m_bQiangGang;
    }
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        const bool bDealt = (i >= 9 && i <= 26) || (i >= 31 && i <= 33);
        if (nCount[i] != (bDealt ? 4 : 0)) return false;
    }

    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        const int nHandSize = countHandCards(wChairID) + 3 * m_cbWeaveItemCount[wChairID];
        bool bHoldsDraw = false;
        if (m_bHandSettled) {
            bHoldsDraw = m_dwChiHuKind[wChairID] == WIK_CHI_HU;
        } else {
            bHoldsDraw = wChairID == m_wCurrentUser;
        }
        if (nHandSize != (bHoldsDraw ? HAND_CARD_COUNT + 1 : HAND_CARD_COUNT)) return false;
    }
    return true;
}
