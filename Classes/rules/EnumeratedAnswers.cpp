/*
 * Answers win, ready and kept-back questions by trying the possibilities, each question resting on
 * the one before. The ready test takes out one tile and asks the win test about every index; the
 * kept-back choice sets a triplet aside as a pung and asks the ready test about the rest. All
 * trials run on local copies, so the caller's hand and melds stay unchanged.
 */
#include "Classes/rules/EnumeratedAnswers.h"

#include <algorithm>
#include <cstring>

BYTE EnumeratedAnswers::analyseChiHuCard(const BYTE cbCardIndex[MAX_INDEX],
                                         const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
                                         BYTE cbCurrentCard) const {
    if (cbCurrentCard == 0 || !m_GameLogic.isValidCard(cbCurrentCard)) return WIK_NULL;
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    ++cbCardIndexTemp[m_GameLogic.switchToCardIndex(cbCurrentCard)];
    AnalyseItemArray AnalyseItemArray;
    // Seven pairs is tried only when no decomposition is found. The list is filled because
    // analyseCard requires one, and is then dropped.
    bool bWin =
        m_GameLogic.analyseCard(cbCardIndexTemp, WeaveItem, cbWeaveCount, AnalyseItemArray) ||
        m_GameLogic.isQiXiaoDui(cbCardIndexTemp, WeaveItem, cbWeaveCount);
    return bWin ? WIK_CHI_HU : WIK_NULL;
}

BYTE EnumeratedAnswers::analyseTingCard(const BYTE cbCardIndex[MAX_INDEX],
                                        const tagWeaveItem WeaveItem[], BYTE cbWeaveCount) const {
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndexTemp[i] == 0) continue;
        // The hand must still include the tile to be discarded; this takes out one candidate, and
        // it goes back before the next kind is tried.
        --cbCardIndexTemp[i];
        for (BYTE j = 0; j < MAX_INDEX; ++j) {
            if (analyseChiHuCard(cbCardIndexTemp, WeaveItem, cbWeaveCount,
                                 m_GameLogic.switchToCardData(j)) == WIK_CHI_HU) {
                return WIK_LISTEN;
            }
        }
        ++cbCardIndexTemp[i];
    }
    return WIK_NULL;
}

BYTE EnumeratedAnswers::analyseCouCard(const BYTE cbCardIndex[MAX_INDEX],
                                       const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
                                       tagKouCardResult& KouCardResult) const {
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    tagWeaveItem WeaveItemTemp[MAX_WEAVE] = {};
    BYTE cbWeaveCountTemp = cbWeaveCount < MAX_WEAVE ? cbWeaveCount : MAX_WEAVE;
    std::copy_n(WeaveItem, cbWeaveCountTemp, WeaveItemTemp);
    BYTE cbActionMask = WIK_NULL;
    // The bound on the melds also keeps the trial meld written below inside WeaveItemTemp.
    for (BYTE i = 0; i < MAX_INDEX && cbWeaveCountTemp < MAX_WEAVE; ++i) {
        if (cbCardIndexTemp[i] != 3 && cbCardIndexTemp[i] != 4) continue;
        // A count of 4 leaves one tile of the kind in the hand.
        cbCardIndexTemp[i] -= 3;
        WeaveItemTemp[cbWeaveCountTemp] = {};
        WeaveItemTemp[cbWeaveCountTemp].cbWeaveKind = WIK_PENG;
        WeaveItemTemp[cbWeaveCountTemp].cbCenterCard = m_GameLogic.switchToCardData(i);
        if (analyseTingCard(cbCardIndexTemp, WeaveItemTemp, cbWeaveCountTemp + 1) == WIK_LISTEN) {
            // The tile is appended behind whatever count the result already has, since nothing
            // here resets it.
            KouCardResult.cbCardData[KouCardResult.cbCardCount++] = m_GameLogic.switchToCardData(i);
            // An accepted pung stays out of the hand and among the melds, so later kinds are
            // tested on top of it and lower indexes take precedence. After a refusal the count
            // stays put and the next trial overwrites the same slot.
            ++cbWeaveCountTemp;
            cbActionMask = WIK_LISTEN | WIK_CHI_HU;
        } else {
            cbCardIndexTemp[i] += 3;
        }
    }
    return cbActionMask;
}
