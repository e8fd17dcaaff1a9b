#include "Classes/rules/LocalGameLogic.h"

#include <cstring>

#include "engine/core/Precondition.h"
#include "engine/core/Random.h"

#define LOGIC_SOURCE "Classes/LocalGameLogic"

namespace {

// The deck in its fixed order: both numbered suits four times in a row, then four of each dragon.
constexpr BYTE s_cbCardDataArray[MAX_REPERTORY] = {
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
    0x35, 0x35, 0x35, 0x35, 0x36, 0x36, 0x36, 0x36, 0x37, 0x37, 0x37, 0x37,
};

}  // namespace

LocalGameLogic::LocalGameLogic() {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) clearChairFlags(wChairID);
}

bool LocalGameLogic::isValidCard(BYTE cbCardData) const {
    BYTE cbValue = cbCardData & 0x0F;
    BYTE cbColor = cbCardData >> 4;
    return (cbValue >= 1 && cbValue <= 9 && cbColor <= 2) ||
           (cbValue >= 1 && cbValue <= 15 && cbColor == 3);
}

BYTE LocalGameLogic::switchToCardIndex(BYTE cbCardData) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbCardData))) return MAX_INDEX;
    return static_cast<BYTE>((cbCardData & 0x0F) + (cbCardData >> 4) * 9 - 1);
}

BYTE LocalGameLogic::switchToCardData(BYTE cbCardIndex) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbCardIndex<MAX_INDEX)) return 0;
    if (cbCardIndex < 27) return static_cast<BYTE>(((cbCardIndex / 9) << 4) | (cbCardIndex % 9 + 1));
    return static_cast<BYTE>(0x30 | (cbCardIndex - 26));
}

BYTE LocalGameLogic::switchToCardIndex(const BYTE cbCardData[], BYTE cbCardCount,
                                       BYTE cbCardIndex[MAX_INDEX]) const {
    std::memset(cbCardIndex, 0, MAX_INDEX);
    for (BYTE i = 0; i < cbCardCount; ++i) {
        if (!TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbCardData[i]))) continue;
        ++cbCardIndex[switchToCardIndex(cbCardData[i])];
    }
    return cbCardCount;
}

BYTE LocalGameLogic::switchToCardData(const BYTE cbCardIndex[MAX_INDEX],
                                      BYTE cbCardData[MAX_COUNT]) const {
    BYTE cbPosition = 0;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        for (BYTE j = 0; j < cbCardIndex[i]; ++j) {
            if (!TW_PRECONDITION(LOGIC_SOURCE, cbPosition<MAX_COUNT)) return cbPosition;
            cbCardData[cbPosition++] = switchToCardData(i);
        }
    }
    return cbPosition;
}

void LocalGameLogic::randCardData(BYTE cbCardData[], BYTE cbMaxCount) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbMaxCount<=MAX_REPERTORY)) return;
    BYTE cbCardDataTemp[MAX_REPERTORY];
    std::memcpy(cbCardDataTemp, s_cbCardDataArray, sizeof(cbCardDataTemp));
    BYTE cbRandCount = 0;
    while (cbRandCount < cbMaxCount) {
        DWORD dwPosition = tw::random32() % static_cast<DWORD>(cbMaxCount - cbRandCount);
        cbCardData[cbRandCount++] = cbCardDataTemp[dwPosition];
        cbCardDataTemp[dwPosition] = cbCardDataTemp[cbMaxCount - cbRandCount];
    }
}

bool LocalGameLogic::removeCard(BYTE cbCardIndex[MAX_INDEX], BYTE cbRemoveCard) const {
    if (!TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbRemoveCard))) return false;
    if (!TW_PRECONDITION(LOGIC_SOURCE, cbCardIndex[switchToCardIndex(cbRemoveCard)]>0)) {
        TW_PRECONDITION(LOGIC_SOURCE, false);
        return false;
    }
    --cbCardIndex[switchToCardIndex(cbRemoveCard)];
    return true;
}

bool LocalGameLogic::removeCard(BYTE cbCardIndex[MAX_INDEX], const BYTE cbRemoveCard[],
                                BYTE cbRemoveCount) const {
    for (BYTE i = 0; i < cbRemoveCount; ++i) {
        bool bRemovable = TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbRemoveCard[i])) &&
                          TW_PRECONDITION(LOGIC_SOURCE,
                                          cbCardIndex[switchToCardIndex(cbRemoveCard[i])]>0);
        if (!bRemovable) {
            TW_PRECONDITION(LOGIC_SOURCE, false);
            for (BYTE j = 0; j < i; ++j) {
                if (TW_PRECONDITION(LOGIC_SOURCE, isValidCard(cbRemoveCard[j]))) {
                    ++cbCardIndex[switchToCardIndex(cbRemoveCard[j])];
                }
            }
            return false;
        }
        --cbCardIndex[switchToCardIndex(cbRemoveCard[i])];
    }
    return true;
}

BYTE LocalGameLogic::getUserActionRank(BYTE cbUserAction) const {
    if (cbUserAction & WIK_CHI_HU) return 4;
    if (cbUserAction & WIK_GANG) return 3;
    if (cbUserAction & WIK_PENG) return 2;
    if (cbUserAction & (WIK_LEFT | WIK_CENTER | WIK_RIGHT)) return 1;
    return 0;
}

WORD LocalGameLogic::getChiHuActionRank(const CChiHuRight& ChiHuRight) const {
    struct ShapeRank {
        DWORD dwRight;
        WORD wRank;
    };
    static constexpr ShapeRank kRanks[] = {
        {CHR_PI_HU, 1},          {CHR_PENG_PENG, 2},           {CHR_QI_DUI, 4},
        {CHR_HAO_HUA_QI_DUI, 8}, {CHR_CHAO_HAO_HUA_QI_DUI, 32}, {CHR_CHAO_CHAO_HAO_HUA_QI_DUI, 128},
    };
    DWORD dwRight = 0;
    ChiHuRight.GetRightData(&dwRight, 1);
    for (const ShapeRank& rank : kRanks) {
        if (dwRight & rank.dwRight) return rank.wRank;
    }
    return 1;
}

void LocalGameLogic::clearChairFlags(WORD wChairID) {
    for (bool* flags : {m_bPiHu, m_bPengPeng, m_bQingYiSe, m_bHaoHua, m_bChaoHaoHua,
                        m_bChaoChaoHaoHua, m_bKaWuXing, m_bMingSiGui, m_bAnSiGui, m_bShouZhuaYi,
                        m_bDaSanYuan, m_bXiaoSanYuan}) {
        flags[wChairID] = false;
    }
}
