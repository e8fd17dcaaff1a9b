#include "Classes/table/LocalGameAIProcess.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Classes/rules/CountMasks.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameMessages.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/SeatCommands.h"
#include "engine/core/Precondition.h"

namespace {

constexpr const char* kSource = "Classes/LocalGameAIProcess";

// Delays of the computer player's reactions, in seconds.
constexpr float kFirstOutCardDelay = 12.0f;
constexpr float kOutCardDelay = 3.0f;
constexpr float kOwnTurnActionDelay = 1.5f;
constexpr float kAnswerDelay = 2.0f;
constexpr float kOutCardAfterClaimDelay = 2.0f;

// The elimination of one numbered suit walks its kinds in order: where a kind starts a
// sequence one is set aside, then its pair; a kind with a tile left is a single. Counts of 3
// or more count as 0 (triplets already set aside). The walk is run three kinds a step from a
// small table that stays in the fastest cache: the state is the counts of the next two kinds
// as the sequences set aside so far left them (3 * first + second), the input the three
// counts after those.
constexpr int kEliminationStates = 9;
constexpr int kEliminationInputs = 27;

struct EliminationStep {
    BYTE cbState;  // the state after the three kinds
    BYTE cbLeft;   // bit k set where the k-th kind of the step is left as a single
};

constexpr auto kEliminationSteps = [] {
    std::array<EliminationStep, kEliminationStates * kEliminationInputs> steps{};
    for (int nState = 0; nState < kEliminationStates; ++nState) {
        for (int nInput = 0; nInput < kEliminationInputs; ++nInput) {
            int nCount[5] = {nState / 3, nState % 3, nInput / 9, nInput / 3 % 3, nInput % 3};
            BYTE cbLeft = 0;
            for (int k = 0; k < 3; ++k) {
                if (nCount[k] != 0 && nCount[k + 1] != 0 && nCount[k + 2] != 0) {
                    --nCount[k], --nCount[k + 1], --nCount[k + 2];
                }
                if (nCount[k] >= 2) nCount[k] = 0;
                cbLeft |= static_cast<BYTE>((nCount[k] != 0) << k);
            }
            steps[nState * kEliminationInputs + nInput] = {
                static_cast<BYTE>(nCount[3] * 3 + nCount[4]), cbLeft};
        }
    }
    return steps;
}();

// A count as the elimination sees it: triplets are gone.
int eliminationCount(BYTE cbCount) { return cbCount >= 3 ? 0 : cbCount; }

// The kinds of a numbered suit (first index nFirst) the elimination leaves as singles. The
// last step's input holds the suit's last kind and two empty places after it, where no
// sequence can start.
std::uint64_t suitSinglesLeft(const BYTE cbCardIndex[MAX_INDEX], int nFirst) {
    const BYTE* cbSuit = cbCardIndex + nFirst;
    const int nInputs[3] = {
        eliminationCount(cbSuit[2]) * 9 + eliminationCount(cbSuit[3]) * 3 +
            eliminationCount(cbSuit[4]),
        eliminationCount(cbSuit[5]) * 9 + eliminationCount(cbSuit[6]) * 3 +
            eliminationCount(cbSuit[7]),
        eliminationCount(cbSuit[8]) * 9,
    };
    int nState = eliminationCount(cbSuit[0]) * 3 + eliminationCount(cbSuit[1]);
    std::uint64_t uLeft = 0;
    for (int nStep = 0; nStep < 3; ++nStep) {
        const EliminationStep step =
            kEliminationSteps[nState * kEliminationInputs + nInputs[nStep]];
        uLeft |= std::uint64_t{step.cbLeft} << (nFirst + 3 * nStep);
        nState = step.cbState;
    }
    return uLeft;
}

// The index of each byte that is a tile, MAX_INDEX for any other byte (an empty slot).
constexpr auto kIndexOfByte = [] {
    std::array<BYTE, 256> index{};
    for (int b = 0; b < 256; ++b) {
        const int nValue = b & 0x0F;
        const int nColor = b >> 4;
        const bool bTile = nValue >= 1 && ((nValue <= 9 && nColor <= 2) || nColor == 3);
        index[b] = static_cast<BYTE>(bTile ? nValue + nColor * 9 - 1 : MAX_INDEX);
    }
    return index;
}();

// Counts the tiles of a list into cbCardIndex without a branch per slot: an empty slot or a
// byte that is no tile counts into a spare entry. Answers how many tiles were counted.
BYTE countTiles(const BYTE cbCardData[], BYTE cbCardCount, BYTE cbCardIndex[MAX_INDEX]) {
    BYTE cbCounted[MAX_INDEX + 1] = {};
    for (BYTE i = 0; i < cbCardCount; ++i) cbCounted[kIndexOfByte[cbCardData[i]]]++;
    std::memcpy(cbCardIndex, cbCounted, MAX_INDEX);
    return static_cast<BYTE>(cbCardCount - cbCounted[MAX_INDEX]);
}

// Adds 1 to count i for every bit i of uTiles, visiting the set bits only (a hand waits on a
// few kinds at most).
void addTileBits(std::uint64_t uTiles, BYTE cbCount[MAX_INDEX]) {
    for (; uTiles != 0; uTiles &= uTiles - 1) cbCount[__builtin_ctzll(uTiles)]++;
}

}  // namespace

tw::RefPtr<LocalGameAIProcess> LocalGameAIProcess::gameAIWithTarget(GameCommandTarget* pTarget,
                                                                    WORD wChairID,
                                                                    tw::Scheduler& scheduler) {
    return seated(new LocalGameAIProcess(scheduler), pTarget, wChairID);
}

tw::RefPtr<LocalGameAIProcess> LocalGameAIProcess::seated(LocalGameAIProcess* pMade,
                                                          GameCommandTarget* pTarget,
                                                          WORD wChairID) {
    auto pAIProcess = tw::RefPtr<LocalGameAIProcess>::adopt(pMade);
    if (!pAIProcess->initWithTarget(pTarget, wChairID)) return {};
    return pAIProcess;
}

LocalGameAIProcess::~LocalGameAIProcess() { m_scheduler.unscheduleAllForTarget(this); }

bool LocalGameAIProcess::initWithTarget(GameCommandTarget* pTarget, WORD wChairID) {
    if (!TW_PRECONDITION(kSource, wChairID < GAME_PLAYER)) return false;
    m_pTarget = pTarget;
    m_wChairID = wChairID;
    return true;
}

void LocalGameAIProcess::clearHand() {
    std::memset(m_cbHandCard, 0, sizeof(m_cbHandCard));
    m_cbHandSlotCount = 0;
    std::memset(m_cbHeardCard, 0, sizeof(m_cbHeardCard));
    std::memset(m_cbWeaveCount, 0, sizeof(m_cbWeaveCount));
    std::memset(m_WeaveItem, 0, sizeof(m_WeaveItem));
    std::memset(m_bListenSeen, 0, sizeof(m_bListenSeen));
    std::memset(m_cbKouCard, 0, sizeof(m_cbKouCard));
    m_cbKouCount = 0;
    m_bDeclareDiscarded = 0;
}

// --- Table events -----------------------------------------------------------------------

void LocalGameAIProcess::gameStartEvent(GameStartInfo* pGameStart) {
    // A step still pending from the previous hand must not act on this one.
    m_scheduler.unscheduleAllForTarget(this);
    clearHand();
    std::memcpy(m_cbHandCard, pGameStart->cbCardData, sizeof(m_cbHandCard));
    m_cbHandSlotCount = MAX_COUNT;
    if (pGameStart->wBankerUser == m_wChairID && pGameStart->wCurrentUser == m_wChairID) {
        delayFuncRunForOutCard(kFirstOutCardDelay);
    }
}

void LocalGameAIProcess::sendCardEvent(GameSendCard* pSendCard) {
    if (pSendCard->wSendCardUser != m_wChairID || m_cbHandSlotCount == 0) return;
    m_cbHandCard[m_cbHandSlotCount - 1] = pSendCard->cbCardData;

    BYTE cbActionMask = pSendCard->cbActionMask;
    if (!isListen()) cbActionMask |= analyseTingCardWithCurrentCard(0);
    if (cbActionMask == WIK_NULL) {
        delayFuncRunForOutCard(kOutCardDelay);
        return;
    }
    auto pOperateNotify = tw::RefPtr<GameOperateNotify>::adopt(new GameOperateNotify);
    pOperateNotify->wResumeUser = m_wChairID;
    pOperateNotify->cbActionMask = cbActionMask;
    pOperateNotify->bSelfTurn = 1;
    const BYTE cbDarkGang = (cbActionMask & WIK_GANG) ? cardOfDarkGang() : 0;
    pOperateNotify->cbActionCard = cbDarkGang != 0 ? cbDarkGang : pSendCard->cbCardData;
    performSelector(&LocalGameAIProcess::delayoperateNofifyEvent, pOperateNotify.get(),
                    kOwnTurnActionDelay);
}

void LocalGameAIProcess::outCardEvent(GameOutCard* /*pOutCard*/) {}

void LocalGameAIProcess::operateNofifyEvent(tw::Ref* /*pSender*/,
                                            GameOperateNotify* pOperateNotify) {
    performSelector(&LocalGameAIProcess::delayoperateNofifyEvent, pOperateNotify, kAnswerDelay);
}

void LocalGameAIProcess::operateResultEvent(GameOperateResult* pOperateResult) {
    const WORD wOperateUser = pOperateResult->wOperateUser;
    const BYTE cbCardData = pOperateResult->cbOperateCard[0];
    if (wOperateUser >= GAME_PLAYER) return;
    if (pOperateResult->cbOperateCode == WIK_PENG) {
        appendWeave(wOperateUser, WIK_PENG, cbCardData);
        if (wOperateUser == m_wChairID) reactToOwnClaim();
    } else if (pOperateResult->cbOperateCode == WIK_GANG) {
        for (BYTE i = 0; i < m_cbWeaveCount[wOperateUser]; ++i) {
            tagWeaveItem& WeaveItem = m_WeaveItem[wOperateUser][i];
            if (WeaveItem.cbCardData[0] != cbCardData) continue;
            WeaveItem.cbWeaveKind = WIK_GANG;
            WeaveItem.cbCardData[3] = cbCardData;
            return;
        }
        appendWeave(wOperateUser, WIK_GANG, cbCardData);
    }
}

// After its own pung the chair declares at once when its hand is ready, else discards.
void LocalGameAIProcess::reactToOwnClaim() {
    if (analyseTingCardWithCurrentCard(0) == WIK_LISTEN) {
        auto pOperateNotify = tw::RefPtr<GameOperateNotify>::adopt(new GameOperateNotify);
        pOperateNotify->wResumeUser = m_wChairID;
        pOperateNotify->cbActionMask = WIK_LISTEN;
        pOperateNotify->bSelfTurn = 1;
        performSelector(&LocalGameAIProcess::delayoperateNofifyEvent, pOperateNotify.get(),
                        kOwnTurnActionDelay);
    } else {
        delayFuncRunForOutCard(kOutCardAfterClaimDelay);
    }
}

void LocalGameAIProcess::gameEndEvent(GameEndInfo* /*pGameEnd*/) {}

void LocalGameAIProcess::listenCardEvent(GameListenCard* /*pListenCard*/) {}

// The first open hand of a declared opponent tells which tiles it waits for.
void LocalGameAIProcess::gameUpdateCard(GameListenCard* pListenCard) {
    const WORD wChairID = pListenCard->wChairID;
    if (wChairID == m_wChairID || wChairID >= GAME_PLAYER || m_bListenSeen[wChairID]) return;
    getHuKouWithCard(pListenCard->cbCardData, std::min(pListenCard->cbCardCount, MAX_COUNT),
                     wChairID, m_cbHeardCard);
    m_bListenSeen[wChairID] = 1;
}

// --- Delayed steps ----------------------------------------------------------------------

void LocalGameAIProcess::delayFuncRunForOutCard(float fDelay) {
    m_scheduler.performAfter(this, fDelay, [this] { outCard(); });
}

void LocalGameAIProcess::performSelector(DelayedMember member, GameOperateNotify* pOperateNotify,
                                         float fDelay) {
    tw::RefPtr<GameOperateNotify> pKept(pOperateNotify);
    m_scheduler.performAfter(this, fDelay, [this, member, pKept] { (this->*member)(pKept.get()); });
}

// --- Decisions --------------------------------------------------------------------------

// Takes the best offer: a win, else a kong, else a pung, else the declaration; otherwise
// passes. The hand list gives up the claimed tiles before the answer goes out, because the
// table may carry the claim out (and deal the replacement) before the answer returns.
void LocalGameAIProcess::delayoperateNofifyEvent(GameOperateNotify* pOperateNotify) {
    const BYTE cbActionMask = pOperateNotify->cbActionMask;
    const BYTE cbActionCard = pOperateNotify->cbActionCard;
    if (cbActionMask & WIK_CHI_HU) {
        sendOperate(WIK_CHI_HU, cbActionCard, false);
    } else if (cbActionMask & WIK_GANG) {
        if (!pOperateNotify->bSelfTurn) {
            removeCard(cbActionCard, 3);
            m_cbHandSlotCount -= 3;
            sendOperate(WIK_GANG, cbActionCard, false);
            return;
        }
        const BYTE cbDarkGang = cardOfDarkGang();
        if (cbDarkGang == 0) {
            removeCard(cbActionCard, 1);
            sendOperate(WIK_GANG, cbActionCard, false);
        } else {
            removeCard(cbDarkGang, 4);
            m_cbHandSlotCount -= 3;
            sendOperate(WIK_GANG, cbDarkGang, true);
        }
    } else if (cbActionMask & WIK_PENG) {
        removeCard(cbActionCard, 2);
        m_cbHandSlotCount -= 3;
        sendOperate(WIK_PENG, cbActionCard, false);
    } else if (cbActionMask & WIK_LISTEN) {
        m_bListenSeen[m_wChairID] = 1;
        sendListen();
        delayFuncRunForOutCard(kOutCardAfterClaimDelay);
    } else {
        sendOperate(WIK_NULL, cbActionCard, false);
    }
}

void LocalGameAIProcess::outCard() {
    BYTE cbOutCard = 0;
    if (!isListen()) {
        cbOutCard = eliminationCard();
    } else if (m_bDeclareDiscarded) {
        cbOutCard = m_cbHandCard[m_cbHandSlotCount - 1];
        if (cbOutCard == 0) cbOutCard = firstOpenSlotCard();
    } else {
        BYTE cbCardIndex[MAX_INDEX];
        countHand(cbCardIndex);
        LocalGameLogic gameLogic;
        tagKouCardResult KouCardResult{};
        if (gameLogic.analyseCouCard(cbCardIndex, m_WeaveItem[m_wChairID],
                                     m_cbWeaveCount[m_wChairID],
                                     KouCardResult) == (WIK_LISTEN | WIK_CHI_HU)) {
            m_cbKouCount = std::min<BYTE>(KouCardResult.cbCardCount, CountArray(m_cbKouCard));
            std::memcpy(m_cbKouCard, KouCardResult.cbCardData, m_cbKouCount);
            OnSubKouCardWithData(m_cbKouCard, m_cbKouCount);
        }
        m_bDeclareDiscarded = 1;
        cbOutCard = verdictHuKouCard(firstOpenSlotCard());
    }
    sendOutCard(cbOutCard);
    removeCard(cbOutCard, 1);
}

// Elimination: triplets, then one sequence per start tile, then pairs are set aside; the
// highest-indexed single left that no declared opponent waits for is thrown. Failing that,
// the first tile nobody waits for, and failing that the one the fewest wait for.
BYTE LocalGameAIProcess::eliminationCard() const {
    BYTE cbCardIndex[MAX_INDEX];
    countHand(cbCardIndex);
    // Outside the numbered suits only triplets and pairs go: a single is what is left.
    constexpr std::uint64_t kNumbered = ((std::uint64_t{1} << 18) - 1) << 9;
    const std::uint64_t uSingles = (count_masks::kindsHolding(cbCardIndex, 1) & ~kNumbered) |
                                   suitSinglesLeft(cbCardIndex, 9) |
                                   suitSinglesLeft(cbCardIndex, 18);
    LocalGameLogic gameLogic;
    const std::uint64_t uFree = uSingles & ~count_masks::nonZeroKinds(m_cbHeardCard);
    if (uFree != 0) {
        return gameLogic.switchToCardData(static_cast<BYTE>(63 - __builtin_clzll(uFree)));
    }
    for (BYTE cbCardData : m_cbHandCard) {
        if (cbCardData != 0 && m_cbHeardCard[gameLogic.switchToCardIndex(cbCardData)] == 0) {
            return cbCardData;
        }
    }
    return leastHeardCard();
}

// The tile of the hand the fewest declared opponents wait for (the first such slot).
BYTE LocalGameAIProcess::leastHeardCard() const {
    LocalGameLogic gameLogic;
    BYTE cbBestCard = 0;
    BYTE cbBestHeard = 0xFF;
    for (BYTE cbCardData : m_cbHandCard) {
        if (cbCardData == 0) continue;
        const BYTE cbHeard = m_cbHeardCard[gameLogic.switchToCardIndex(cbCardData)];
        if (cbHeard < cbBestHeard) {
            cbBestCard = cbCardData;
            cbBestHeard = cbHeard;
        }
    }
    return cbBestCard;
}

// The first tile of the hand list that is not a kept-back tile.
BYTE LocalGameAIProcess::firstOpenSlotCard() const {
    for (BYTE cbCardData : m_cbHandCard) {
        if (cbCardData != 0 && !isKouCard(cbCardData)) return cbCardData;
    }
    return m_cbHandCard[0];
}

// The counts and the meld count a declaration is judged on: the kept-back triplets set aside
// as pungs.
BYTE LocalGameAIProcess::countDeclarationHand(BYTE cbCardIndex[MAX_INDEX]) const {
    countHand(cbCardIndex);
    BYTE cbWeaveCount = m_cbWeaveCount[m_wChairID];
    for (BYTE i = 0; i < m_cbKouCount && cbWeaveCount < MAX_WEAVE; ++i) {
        BYTE& cbCount = cbCardIndex[LocalGameLogic().switchToCardIndex(m_cbKouCard[i])];
        if (cbCount < 3) continue;
        cbCount -= 3;
        cbWeaveCount++;
    }
    return cbWeaveCount;
}

// The tiles the declaration hand waits on after throwing cbOutCard (0: nothing).
std::uint64_t LocalGameAIProcess::waitsAfterDiscard(BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount,
                                                    BYTE cbOutCard) {
    BYTE* pCount =
        cbOutCard != 0 ? &cbCardIndex[LocalGameLogic().switchToCardIndex(cbOutCard)] : nullptr;
    const bool bTaken = pCount != nullptr && *pCount > 0;
    if (bTaken) --*pCount;
    const std::uint64_t uWaits = m_winningTiles.of(cbCardIndex, cbWeaveCount);
    if (bTaken) ++*pCount;
    return uWaits;
}

// True when, after throwing cbOutCard (0: nothing), the hand with its kept-back triplets set
// aside as pungs waits on some tile.
bool LocalGameAIProcess::verdictOutCard(BYTE cbOutCard) {
    BYTE cbCardIndex[MAX_INDEX];
    const BYTE cbWeaveCount = countDeclarationHand(cbCardIndex);
    return waitsAfterDiscard(cbCardIndex, cbWeaveCount, cbOutCard) != 0;
}

// The discard that goes with a declaration: the preferred tile if the hand stays ready
// without it, else the first kind (ascending) that keeps it ready, else the preferred tile.
// The answer for the last question asked is kept: a declaration asks it once on the turn it
// is decided and again, unchanged unless triplets were kept back, for the discard itself.
BYTE LocalGameAIProcess::verdictHuKouCard(BYTE cbPreferredCard) {
    LastVerdict question;
    countHand(question.cbHeld);
    question.cbWeaveCount = m_cbWeaveCount[m_wChairID];
    std::memcpy(question.cbKouCard, m_cbKouCard, sizeof(question.cbKouCard));
    question.cbKouCount = m_cbKouCount;
    question.cbPreferredCard = cbPreferredCard;
    if (m_lastVerdict.asks(question)) return m_lastVerdict.cbAnswer;
    question.cbAnswer = findDeclaringDiscard(question.cbHeld, cbPreferredCard);
    question.bValid = true;
    m_lastVerdict = question;
    return question.cbAnswer;
}

bool LocalGameAIProcess::LastVerdict::asks(const LastVerdict& question) const {
    return bValid && std::memcmp(cbHeld, question.cbHeld, sizeof(cbHeld)) == 0 &&
           cbWeaveCount == question.cbWeaveCount && cbKouCount == question.cbKouCount &&
           std::memcmp(cbKouCard, question.cbKouCard, sizeof(cbKouCard)) == 0 &&
           cbPreferredCard == question.cbPreferredCard;
}

BYTE LocalGameAIProcess::findDeclaringDiscard(const BYTE cbHeld[MAX_INDEX], BYTE cbPreferredCard) {
    BYTE cbCardIndex[MAX_INDEX];
    const BYTE cbWeaveCount = countDeclarationHand(cbCardIndex);
    if (waitsAfterDiscard(cbCardIndex, cbWeaveCount, cbPreferredCard) != 0) return cbPreferredCard;
    LocalGameLogic gameLogic;
    for (std::uint64_t uHeld = count_masks::nonZeroKinds(cbHeld); uHeld != 0; uHeld &= uHeld - 1) {
        const BYTE cbCardData =
            gameLogic.switchToCardData(static_cast<BYTE>(__builtin_ctzll(uHeld)));
        if (isKouCard(cbCardData)) continue;
        if (waitsAfterDiscard(cbCardIndex, cbWeaveCount, cbCardData) != 0) return cbCardData;
    }
    return cbPreferredCard;
}

BYTE LocalGameAIProcess::cardOfDarkGang() const {
    BYTE cbCardIndex[MAX_INDEX];
    countHand(cbCardIndex);
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndex[i] == 4) return LocalGameLogic().switchToCardData(i);
    }
    return 0;
}

// WIK_LISTEN when the hand (plus cbCurrentCard) is ready and, after its declaring discard,
// waits on at least two kinds of tile.
BYTE LocalGameAIProcess::analyseTingCardWithCurrentCard(BYTE cbCurrentCard) {
    LocalGameLogic gameLogic;
    BYTE cbCardIndex[MAX_INDEX];
    countHand(cbCardIndex);
    if (cbCurrentCard != 0) cbCardIndex[gameLogic.switchToCardIndex(cbCurrentCard)]++;
    if (gameLogic.analyseTingCard(cbCardIndex, m_WeaveItem[m_wChairID],
                                  m_cbWeaveCount[m_wChairID]) != WIK_LISTEN) {
        return WIK_NULL;
    }

    const BYTE cbOutCard = verdictHuKouCard(m_cbHandCard[0]);
    BYTE cbCardData[MAX_COUNT];
    std::memcpy(cbCardData, m_cbHandCard, sizeof(cbCardData));
    removeCard(cbCardData, MAX_COUNT, cbOutCard);
    BYTE cbHuKouCard[MAX_INDEX] = {};
    getHuKouWithCard(cbCardData, m_cbHandSlotCount - 1, m_wChairID, cbHuKouCard);
    return declaresWaitingOn(cbHuKouCard) ? WIK_LISTEN : WIK_NULL;
}

bool LocalGameAIProcess::declaresWaitingOn(const BYTE cbHuKouCard[MAX_INDEX]) const {
    const auto cbKinds = std::count_if(cbHuKouCard, cbHuKouCard + MAX_INDEX,
                                       [](BYTE cbCount) { return cbCount != 0; });
    return cbKinds >= 2;
}

// Adds 1 to cbHuKouCard for every kind that would complete the given tiles with the chair's
// melds. For an opponent, each three zeros among the tiles are a kept-back triplet, counted
// as one more meld.
void LocalGameAIProcess::getHuKouWithCard(const BYTE cbCardData[], BYTE cbCardCount, WORD wChairID,
                                          BYTE cbHuKouCard[MAX_INDEX]) {
    BYTE cbCardIndex[MAX_INDEX];
    countTiles(cbCardData, cbCardCount, cbCardIndex);
    if (wChairID != m_wChairID) {
        const auto cbZeroCount = std::count(cbCardData, cbCardData + cbCardCount, BYTE{0});
        m_cbWeaveCount[wChairID] =
            std::min<BYTE>(m_cbWeaveCount[wChairID] + cbZeroCount / 3, MAX_WEAVE);
    }
    addTileBits(m_winningTiles.of(cbCardIndex, m_cbWeaveCount[wChairID]), cbHuKouCard);
}

void LocalGameAIProcess::OnSubKouCardWithData(const BYTE cbKouCard[], BYTE cbKouCount) {
    CMD_C_KouCard KouCard{};
    KouCard.cbKouCount = std::min<BYTE>(cbKouCount, CountArray(KouCard.cbKouCard));
    std::memcpy(KouCard.cbKouCard, cbKouCard, KouCard.cbKouCount);
    m_pTarget->OnGameWithCommand(SUB_C_KOU_CARD, &KouCard, sizeof(KouCard), m_wChairID);
}

// Removes the first cbRemoveCount copies of the tile from the hand list, closing the gaps.
// Without a branch per slot: every tile is written where the kept ones have got to, and the
// place moves on only for a tile that is kept.
void LocalGameAIProcess::removeCard(BYTE cbRemoveCard, BYTE cbRemoveCount) {
    BYTE cbKept = 0;
    for (BYTE i = 0; i < MAX_COUNT; ++i) {
        const BYTE cbCardData = m_cbHandCard[i];
        const bool bRemoved = (cbCardData == cbRemoveCard) & (cbRemoveCount > 0);
        cbRemoveCount -= bRemoved;
        m_cbHandCard[cbKept] = cbCardData;
        cbKept += (cbCardData != 0) & !bRemoved;
    }
    std::fill(m_cbHandCard + cbKept, m_cbHandCard + MAX_COUNT, 0);
}

// Removes the first copy of the tile from a list of cbCardCount tiles, moving the rest forward.
void LocalGameAIProcess::removeCard(BYTE cbCardData[], BYTE cbCardCount, BYTE cbRemoveCard) const {
    BYTE* pFound = std::find(cbCardData, cbCardData + cbCardCount, cbRemoveCard);
    if (pFound == cbCardData + cbCardCount) return;
    std::copy(pFound + 1, cbCardData + cbCardCount, pFound);
    cbCardData[cbCardCount - 1] = 0;
}

// --- Helpers ----------------------------------------------------------------------------

BYTE LocalGameAIProcess::countHand(BYTE cbCardIndex[MAX_INDEX]) const {
    return countTiles(m_cbHandCard, MAX_COUNT, cbCardIndex);
}

bool LocalGameAIProcess::isKouCard(BYTE cbCardData) const {
    return std::find(m_cbKouCard, m_cbKouCard + m_cbKouCount, cbCardData) !=
           m_cbKouCard + m_cbKouCount;
}

void LocalGameAIProcess::appendWeave(WORD wChairID, BYTE cbWeaveKind, BYTE cbCardData) {
    if (m_cbWeaveCount[wChairID] >= MAX_WEAVE) return;
    tagWeaveItem& WeaveItem = m_WeaveItem[wChairID][m_cbWeaveCount[wChairID]++];
    WeaveItem = tagWeaveItem{};
    WeaveItem.cbWeaveKind = cbWeaveKind;
    WeaveItem.cbCenterCard = cbCardData;
    WeaveItem.wProvideUser = wChairID;
    std::memset(WeaveItem.cbCardData, cbCardData, cbWeaveKind == WIK_GANG ? 4 : 3);
}

void LocalGameAIProcess::sendOperate(BYTE cbOperateCode, BYTE cbOperateCard, bool bRepeatCard) {
    CMD_C_OperateCard OperateCard{};
    OperateCard.cbOperateCode = cbOperateCode;
    OperateCard.cbOperateCard[0] = cbOperateCard;
    if (bRepeatCard) {
        OperateCard.cbOperateCard[1] = cbOperateCard;
        OperateCard.cbOperateCard[2] = cbOperateCard;
    }
    m_pTarget->OnGameWithCommand(SUB_C_OPERATE_CARD, &OperateCard, sizeof(OperateCard), m_wChairID);
}

void LocalGameAIProcess::sendOutCard(BYTE cbCardData) {
    CMD_S_OutCard OutCard{};
    OutCard.wOutCardUser = m_wChairID;
    OutCard.cbOutCardData = cbCardData;
    m_pTarget->OnGameWithCommand(SUB_C_OUT_CARD, &OutCard, sizeof(OutCard), m_wChairID);
}

void LocalGameAIProcess::sendListen() {
    m_pTarget->OnGameWithCommand(SUB_C_LISTEN_CARD, nullptr, 0, m_wChairID);
}
