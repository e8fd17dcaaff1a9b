#include "Classes/rules/EnumeratedAnswers.h"

#include <cstring>

BYTE EnumeratedAnswers::analyseChiHuCard(const BYTE cbCardIndex[MAX_INDEX],
                                         const tagWeaveItem WeaveItem[], BYTE cbWeaveCount,
                                         BYTE cbCurrentCard) const {
    if (cbCurrentCard == 0 || !m_GameLogic.isValidCard(cbCurrentCard)) return WIK_NULL;
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    ++cbCardIndexTemp[m_GameLogic.switchToCardIndex(cbCurrentCard)];
    AnalyseItemArray AnalyseItemArray;
    bool bWin = m_GameLogic.analyseCard(cbCardIndexTemp, WeaveItem, cbWeaveCount, AnalyseItemArray) ||
                m_GameLogic.isQiXiaoDui(cbCardIndexTemp, WeaveItem, cbWeaveCount);
    return bWin ? WIK_CHI_HU : WIK_NULL;
}

BYTE EnumeratedAnswers::analyseTingCard(const BYTE cbCardIndex[MAX_INDEX],
                                        const tagWeaveItem WeaveItem[], BYTE cbWeaveCount) const {
    BYTE cbCardIndexTemp[MAX_INDEX];
    std::memcpy(cbCardIndexTemp, cbCardIndex, MAX_INDEX);
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        if (cbCardIndexTemp[i] == 0) continue;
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
