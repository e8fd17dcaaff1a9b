#include "Classes/table/StrongGameAIProcess.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "Classes/rules/CChiHuRight.h"
#include "Classes/rules/HandShape.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/TileEfficiency.h"

namespace {
// Unseen winning tiles a ready hand needs before it declares.
constexpr int kDeclareMinTiles = 12;
// Melds an undeclared opponent shows from which on it counts as close to winning, and from
// which on (one tile in its hand) as ready.
constexpr BYTE kThreatMelds = 3;
constexpr BYTE kReadyMelds = 4;
}  // namespace

tw::RefPtr<LocalGameAIProcess> StrongGameAIProcess::gameAIWithTarget(GameCommandTarget* pTarget,
                                                                     WORD wChairID,
                                                                     tw::Scheduler& scheduler) {
    return seated(new StrongGameAIProcess(scheduler), pTarget, wChairID);
}

void StrongGameAIProcess::gameStartEvent(GameStartInfo* pGameStart) {
    std::memset(m_cbDiscarded, 0, sizeof(m_cbDiscarded));
    LocalGameAIProcess::gameStartEvent(pGameStart);
}

void StrongGameAIProcess::outCardEvent(GameOutCard* pOutCard) {
    LocalGameLogic gameLogic;
    if (gameLogic.isValidCard(pOutCard->cbOutCardData)) {
        m_cbDiscarded[gameLogic.switchToCardIndex(pOutCard->cbOutCardData)]++;
    }
}

void StrongGameAIProcess::countUnseen(const BYTE cbCardIndex[MAX_INDEX],
                                      BYTE cbUnseen[MAX_INDEX]) const {
    int nSeen[MAX_INDEX] = {};
    LocalGameLogic gameLogic;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        for (BYTE i = 0; i < m_cbWeaveCount[wChairID]; ++i) {
            const tagWeaveItem& weave = m_WeaveItem[wChairID][i];
            if (!gameLogic.isValidCard(weave.cbCenterCard)) continue;
            nSeen[gameLogic.switchToCardIndex(weave.cbCenterCard)] +=
                weave.cbWeaveKind == WIK_GANG ? 4 : 3;
        }
    }
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        const bool bDealt = (i >= 9 && i <= 26) || (i >= 31 && i <= 33);
        // A claimed discard sits in a meld too; the larger count is the better guess.
        const int nGone = cbCardIndex[i] + std::max<int>(nSeen[i], m_cbDiscarded[i]);
        cbUnseen[i] = bDealt && nGone < 4 ? static_cast<BYTE>(4 - nGone) : 0;
    }
}

// Among the kinds no declared opponent waits for (all kinds when each is waited for, then by
// how few wait), the discard that leaves the fewest exchanges; then, facing an undeclared
// opponent that is surely ready, the one with the fewest unseen copies; then the most (or the
// best) improving tiles; then, facing one close to winning, the fewest unseen copies; then the
// kind most often seen; then the highest index. A tile with no unseen copy left cannot be the
// one a single-tile wait needs.
BYTE StrongGameAIProcess::eliminationCard() const {
    BYTE cbCardIndex[MAX_INDEX];
    countHand(cbCardIndex);
    BYTE cbUnseen[MAX_INDEX];
    countUnseen(cbCardIndex, cbUnseen);
    const BYTE cbWeaveCount = m_cbWeaveCount[m_wChairID];
    int nReadyThreats = 0;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (wChairID == m_wChairID || m_bListenSeen[wChairID]) continue;
        nReadyThreats += m_cbWeaveCount[wChairID] >= kReadyMelds;
    }
    const int nThreats = countThreats();
    using Key = std::tuple<int, int, int, int, int, int>;
    Key best{-0x7FFF, -99, -0x7FFF, -1, -0x7FFF, -1};
    BYTE cbBest = MAX_INDEX;
    for (int i = MAX_INDEX - 1; i >= 0; --i) {
        if (cbCardIndex[i] == 0) continue;
        --cbCardIndex[i];
        const int nDistance = TileEfficiency::distance(cbCardIndex, cbWeaveCount);
        int nImproving = 0;
        if (nDistance == 0) {
            nImproving = waitValue(cbCardIndex, cbUnseen);
        } else if (nDistance == 1) {
            nImproving = readyQuality(cbCardIndex, cbUnseen);
        } else {
            nImproving =
                TileEfficiency::improvingTiles(cbCardIndex, cbWeaveCount, nDistance, cbUnseen);
        }
        const int nSeen = 4 - cbUnseen[i] - cbCardIndex[i];
        ++cbCardIndex[i];
        const Key key{-m_cbHeardCard[i],       -nDistance, -nReadyThreats * cbUnseen[i], nImproving,
                      -nThreats * cbUnseen[i], nSeen};
        if (key > best) {
            best = key;
            cbBest = static_cast<BYTE>(i);
        }
    }
    if (cbBest == MAX_INDEX) return LocalGameAIProcess::eliminationCard();
    return LocalGameLogic().switchToCardData(cbBest);
}

int StrongGameAIProcess::countThreats() const {
    int nThreats = 0;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (wChairID == m_wChairID || m_bListenSeen[wChairID]) continue;
        nThreats += m_cbWeaveCount[wChairID] >= kThreatMelds;
    }
    return nThreats;
}

int StrongGameAIProcess::readyQuality(BYTE cbCardIndex[MAX_INDEX],
                                      const BYTE cbUnseen[MAX_INDEX]) const {
    const BYTE cbWeaveCount = m_cbWeaveCount[m_wChairID];
    BYTE cbLeft[MAX_INDEX];
    std::memcpy(cbLeft, cbUnseen, MAX_INDEX);
    int nValue = 0;
    for (BYTE t = 0; t < MAX_INDEX; ++t) {
        if (cbUnseen[t] == 0) continue;
        ++cbCardIndex[t];
        --cbLeft[t];
        int nWidest = 0;
        for (BYTE d = 0; d < MAX_INDEX; ++d) {
            if (cbCardIndex[d] == 0 || d == t) continue;
            --cbCardIndex[d];
            const std::uint64_t uTiles = HandShape::winningTiles(cbCardIndex, cbWeaveCount);
            int nWait = 0;
            for (BYTE w = 0; w < MAX_INDEX; ++w) nWait += ((uTiles >> w) & 1) ? cbLeft[w] : 0;
            nWidest = std::max(nWidest, nWait);
            ++cbCardIndex[d];
        }
        nValue += cbUnseen[t] * nWidest;
        ++cbLeft[t];
        --cbCardIndex[t];
    }
    return nValue;
}

// A win with a pattern may be taken on anybody's discard, a plain one only on a declared
// opponent's (or drawn).
int StrongGameAIProcess::waitValue(const BYTE cbCardIndex[MAX_INDEX],
                                   const BYTE cbUnseen[MAX_INDEX]) const {
    const BYTE cbWeaveCount = m_cbWeaveCount[m_wChairID];
    const std::uint64_t uTiles = HandShape::winningTiles(cbCardIndex, cbWeaveCount);
    int nDeclared = 0;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        nDeclared += wChairID != m_wChairID && m_bListenSeen[wChairID];
    }
    LocalGameLogic gameLogic;
    int nValue = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (((uTiles >> i) & 1) == 0 || cbUnseen[i] == 0) continue;
        CChiHuRight main, sub;
        gameLogic.analyseChiHuCard(cbCardIndex, m_WeaveItem[m_wChairID], cbWeaveCount,
                                   gameLogic.switchToCardData(i), main, sub, m_wChairID, nullptr,
                                   0);
        const bool bPlain = main.isEqualRightWithData(CHR_PI_HU) && sub.IsEmpty();
        nValue += cbUnseen[i] * (1 + (bPlain ? nDeclared : GAME_PLAYER - 1));
    }
    return nValue;
}

// Declared, a plain hand may also win on another chair's discard: worth it while any tile it
// waits for is still unseen.
bool StrongGameAIProcess::declaresWaitingOn(const BYTE cbHuKouCard[MAX_INDEX]) const {
    BYTE cbCardIndex[MAX_INDEX];
    countHand(cbCardIndex);
    BYTE cbUnseen[MAX_INDEX];
    countUnseen(cbCardIndex, cbUnseen);
    int nWaiting = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) nWaiting += cbHuKouCard[i] != 0 ? cbUnseen[i] : 0;
    return nWaiting >= kDeclareMinTiles;
}

// A kong (three taken) is claimed unless it costs progress; a pung when it brings the hand
// closer, or leaves it as close with more unseen tiles to improve it after the best discard.
bool StrongGameAIProcess::claimPays(BYTE cbCard, BYTE cbTaken) const {
    LocalGameLogic gameLogic;
    if (!gameLogic.isValidCard(cbCard)) return false;
    BYTE cbCardIndex[MAX_INDEX];
    countHand(cbCardIndex);
    const BYTE cbWeaveCount = m_cbWeaveCount[m_wChairID];
    const BYTE cbIndex = gameLogic.switchToCardIndex(cbCard);
    if (cbCardIndex[cbIndex] < cbTaken || cbWeaveCount >= MAX_WEAVE) return false;
    BYTE cbUnseen[MAX_INDEX];
    countUnseen(cbCardIndex, cbUnseen);
    if (cbUnseen[cbIndex] > 0) --cbUnseen[cbIndex];
    const int nNow = TileEfficiency::distance(cbCardIndex, cbWeaveCount);
    const int nNowTiles = TileEfficiency::improvingTiles(cbCardIndex, cbWeaveCount, nNow, cbUnseen);
    cbCardIndex[cbIndex] -= cbTaken;
    if (cbTaken == 3) return TileEfficiency::distance(cbCardIndex, cbWeaveCount + 1) <= nNow;
    int nAfter = 99;
    int nAfterTiles = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndex[i] == 0) continue;
        --cbCardIndex[i];
        const int nDistance = TileEfficiency::distance(cbCardIndex, cbWeaveCount + 1);
        if (nDistance <= nAfter) {
            const int nTiles =
                TileEfficiency::improvingTiles(cbCardIndex, cbWeaveCount + 1, nDistance, cbUnseen);
            nAfterTiles = nDistance < nAfter ? nTiles : std::max(nAfterTiles, nTiles);
            nAfter = nDistance;
        }
        ++cbCardIndex[i];
    }
    return nAfter < nNow || (nAfter == nNow && nAfterTiles > nNowTiles);
}

bool StrongGameAIProcess::ownKongPays(BYTE cbActionCard) const {
    LocalGameLogic gameLogic;
    BYTE cbCardIndex[MAX_INDEX];
    countHand(cbCardIndex);
    const BYTE cbWeaveCount = m_cbWeaveCount[m_wChairID];
    int nBefore = 99;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndex[i] == 0) continue;
        --cbCardIndex[i];
        nBefore = std::min(nBefore, TileEfficiency::distance(cbCardIndex, cbWeaveCount));
        ++cbCardIndex[i];
    }
    const BYTE cbDark = cardOfDarkGang();
    if (cbDark != 0) {
        cbCardIndex[gameLogic.switchToCardIndex(cbDark)] -= 4;
        return cbWeaveCount < MAX_WEAVE &&
               TileEfficiency::distance(cbCardIndex, cbWeaveCount + 1) <= nBefore;
    }
    if (!gameLogic.isValidCard(cbActionCard)) return true;
    BYTE& cbCount = cbCardIndex[gameLogic.switchToCardIndex(cbActionCard)];
    if (cbCount == 0) return true;
    --cbCount;
    return TileEfficiency::distance(cbCardIndex, cbWeaveCount) <= nBefore;
}

// A pung or kong of another chair's tile is taken only when claimPays; an own kong only when
// ownKongPays (else the declaration when offered, or the discard); a win and the declaration
// are taken as the normal player takes them.
void StrongGameAIProcess::delayoperateNofifyEvent(GameOperateNotify* pOperateNotify) {
    const BYTE cbActionMask = pOperateNotify->cbActionMask;
    const bool bWin = (cbActionMask & WIK_CHI_HU) != 0;
    if (!pOperateNotify->bSelfTurn && !bWin && (cbActionMask & (WIK_PENG | WIK_GANG))) {
        BYTE cbKept = cbActionMask;
        if ((cbKept & WIK_GANG) && !claimPays(pOperateNotify->cbActionCard, 3)) cbKept &= ~WIK_GANG;
        if ((cbKept & WIK_PENG) && !claimPays(pOperateNotify->cbActionCard, 2)) cbKept &= ~WIK_PENG;
        pOperateNotify->cbActionMask = cbKept;
        LocalGameAIProcess::delayoperateNofifyEvent(pOperateNotify);
        pOperateNotify->cbActionMask = cbActionMask;
        return;
    }
    if (pOperateNotify->bSelfTurn && !bWin && (cbActionMask & WIK_GANG) &&
        !ownKongPays(pOperateNotify->cbActionCard)) {
        if (cbActionMask & WIK_LISTEN) {
            pOperateNotify->cbActionMask = WIK_LISTEN;
            LocalGameAIProcess::delayoperateNofifyEvent(pOperateNotify);
            pOperateNotify->cbActionMask = cbActionMask;
        } else {
            outCard();
        }
        return;
    }
    LocalGameAIProcess::delayoperateNofifyEvent(pOperateNotify);
}
