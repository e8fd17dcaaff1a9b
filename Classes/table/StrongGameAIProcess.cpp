#include "Classes/table/StrongGameAIProcess.h"

#include <cstring>

#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/TileEfficiency.h"

namespace {
// Unseen winning tiles a ready hand needs before it declares.
constexpr int kDeclareMinTiles = 12;
}  // namespace

tw::RefPtr<LocalGameAIProcess> StrongGameAIProcess::gameAIWithTarget(GameCommandTarget* pTarget,
                                                                     WORD wChairID,
                                                                     tw::Scheduler& scheduler) {
    auto pAIProcess = tw::RefPtr<LocalGameAIProcess>::adopt(new StrongGameAIProcess(scheduler));
    if (!pAIProcess->initWithTarget(pTarget, wChairID)) return {};
    return pAIProcess;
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
// how few wait), the discard that leaves the fewest exchanges, then the most improving tiles,
// then the kind most often seen, then the highest index.
BYTE StrongGameAIProcess::eliminationCard() const {
    BYTE cbCardIndex[MAX_INDEX];
    countHand(cbCardIndex);
    BYTE cbUnseen[MAX_INDEX];
    countUnseen(cbCardIndex, cbUnseen);
    const BYTE cbWeaveCount = m_cbWeaveCount[m_wChairID];
    struct Choice {
        int nHeard = 0x7FFF, nDistance = 99, nImproving = -1, nSeen = -1;
        BYTE cbIndex = MAX_INDEX;
    } best;
    for (int i = MAX_INDEX - 1; i >= 0; --i) {
        if (cbCardIndex[i] == 0) continue;
        --cbCardIndex[i];
        Choice choice;
        choice.nHeard = m_cbHeardCard[i];
        choice.nDistance = TileEfficiency::distance(cbCardIndex, cbWeaveCount);
        choice.nImproving =
            TileEfficiency::improvingTiles(cbCardIndex, cbWeaveCount, choice.nDistance, cbUnseen);
        choice.nSeen = 4 - cbUnseen[i] - cbCardIndex[i];
        choice.cbIndex = static_cast<BYTE>(i);
        ++cbCardIndex[i];
        const auto key = [](const Choice& c) {
            return std::make_tuple(-c.nHeard, -c.nDistance, c.nImproving, c.nSeen);
        };
        if (key(choice) > key(best)) best = choice;
    }
    if (best.cbIndex == MAX_INDEX) return LocalGameAIProcess::eliminationCard();
    return LocalGameLogic().switchToCardData(best.cbIndex);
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

bool StrongGameAIProcess::claimPays(BYTE cbCard, BYTE cbTaken) const {
    LocalGameLogic gameLogic;
    if (!gameLogic.isValidCard(cbCard)) return false;
    BYTE cbCardIndex[MAX_INDEX];
    countHand(cbCardIndex);
    const BYTE cbWeaveCount = m_cbWeaveCount[m_wChairID];
    const BYTE cbIndex = gameLogic.switchToCardIndex(cbCard);
    if (cbCardIndex[cbIndex] < cbTaken || cbWeaveCount >= MAX_WEAVE) return false;
    const int nNow = TileEfficiency::distance(cbCardIndex, cbWeaveCount);
    cbCardIndex[cbIndex] -= cbTaken;
    int nAfter = 99;
    if (cbTaken == 3) {
        nAfter = TileEfficiency::distance(cbCardIndex, cbWeaveCount + 1);
        return nAfter <= nNow;
    }
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndex[i] == 0) continue;
        --cbCardIndex[i];
        nAfter = std::min(nAfter, TileEfficiency::distance(cbCardIndex, cbWeaveCount + 1));
        ++cbCardIndex[i];
    }
    return nAfter < nNow;
}

// A pung or kong of another chair's tile is passed over unless it brings the hand closer; a
// win, an own-turn kong and the declaration are taken as the normal player takes them.
void StrongGameAIProcess::delayoperateNofifyEvent(GameOperateNotify* pOperateNotify) {
    const BYTE cbActionMask = pOperateNotify->cbActionMask;
    const bool bClaim = !pOperateNotify->bSelfTurn && !(cbActionMask & WIK_CHI_HU) &&
                        (cbActionMask & (WIK_PENG | WIK_GANG));
    if (bClaim) {
        BYTE cbKept = cbActionMask;
        if ((cbKept & WIK_GANG) && !claimPays(pOperateNotify->cbActionCard, 3)) cbKept &= ~WIK_GANG;
        if ((cbKept & WIK_PENG) && !claimPays(pOperateNotify->cbActionCard, 2)) cbKept &= ~WIK_PENG;
        pOperateNotify->cbActionMask = cbKept;
        LocalGameAIProcess::delayoperateNofifyEvent(pOperateNotify);
        pOperateNotify->cbActionMask = cbActionMask;
        return;
    }
    LocalGameAIProcess::delayoperateNofifyEvent(pOperateNotify);
}
