/*
 * Set operations on win rights, where the operations taking a single value change word 0 only.
 * IsValidRight sorts such values first: a plain one has a known selector, an inverted one is known
 * by its valid complement, and a value that is neither leaves the set as it was. The forms that
 * return a new set copy the words and run the in-place operation on the copy, and comparing with a
 * value assigns it to a temporary set first.
 */
#include "Classes/rules/CChiHuRight.h"

#include "engine/core/Precondition.h"

namespace {
constexpr DWORD kSelectorBits = ~MASK_CHI_HU_RIGHT;
}

bool CChiHuRight::IsValidRight(DWORD dwRight) {
    for (DWORD dwMask : m_dwRightMask) {
        // 0x00000041 has selector 0 and passes; ~0x40 = 0xFFFFFFBF has selector 0xF and fails.
        if ((dwRight & kSelectorBits) == dwMask) return true;
    }
    return false;
}

CChiHuRight& CChiHuRight::assignmentWithRightData(DWORD dwRight) {
    if (!IsValidRight(dwRight)) {
        if (!TW_PRECONDITION("Classes/LocalGameLogic", IsValidRight( ~dwRight ))) return *this;
        dwRight = ~dwRight;
    }
    m_dwRight[0] = dwRight & MASK_CHI_HU_RIGHT;
    return *this;
}

CChiHuRight& CChiHuRight::andEqualWithRightData(DWORD dwRight) {
    if (!IsValidRight(dwRight) &&
        !TW_PRECONDITION("Classes/LocalGameLogic", IsValidRight( ~dwRight ))) {
        return *this;
    }
    // An inverted value is used as it stands, not complemented: ~CHR_ZI_MO masks to 0x0FFFFFBF,
    // which clears bit 0x40 and keeps the rest, whereas plain CHR_ZI_MO would keep that bit alone.
    m_dwRight[0] &= dwRight & MASK_CHI_HU_RIGHT;
    return *this;
}

CChiHuRight& CChiHuRight::orEqualWithRightData(DWORD dwRight) {
    // The low bits of an inverted value are nearly all set, so merging them would switch on almost
    // every right.
    if (IsValidRight(dwRight)) m_dwRight[0] |= dwRight & MASK_CHI_HU_RIGHT;
    return *this;
}

tw::RefPtr<CChiHuRight> CChiHuRight::andWithRightData(DWORD dwRight) const {
    auto result = tw::RefPtr<CChiHuRight>::adopt(new CChiHuRight);
    result->SetRightData(m_dwRight, MAX_RIGHT_COUNT);
    result->andEqualWithRightData(dwRight);
    return result;
}

tw::RefPtr<CChiHuRight> CChiHuRight::orWithRightData(DWORD dwRight) const {
    auto result = tw::RefPtr<CChiHuRight>::adopt(new CChiHuRight);
    result->SetRightData(m_dwRight, MAX_RIGHT_COUNT);
    result->orEqualWithRightData(dwRight);
    return result;
}

bool CChiHuRight::isEqualRightWithData(DWORD dwRight) const {
    CChiHuRight other;
    other.assignmentWithRightData(dwRight);
    return isEqualRightWithRight(other);
}

bool CChiHuRight::isEqualRightWithRight(const CChiHuRight& ChiHuRight) const {
    for (BYTE i = 0; i < MAX_RIGHT_COUNT; ++i) {
        if (m_dwRight[i] != ChiHuRight.m_dwRight[i]) return false;
    }
    return true;
}

bool CChiHuRight::isNotEqualRightWithData(DWORD dwRight) const {
    return !isEqualRightWithData(dwRight);
}

bool CChiHuRight::isNotEqualRightWithRight(const CChiHuRight& ChiHuRight) const {
    return !isEqualRightWithRight(ChiHuRight);
}

bool CChiHuRight::IsEmpty() const {
    for (DWORD dwWord : m_dwRight) {
        if (dwWord != 0) return false;
    }
    return true;
}

void CChiHuRight::SetEmpty() {
    for (DWORD& dwWord : m_dwRight) dwWord = 0;
}

BYTE CChiHuRight::GetRightData(DWORD dwRight[], BYTE cbMaxCount) const {
    if (!TW_PRECONDITION("Classes/LocalGameLogic", cbMaxCount >= CountArray(m_dwRight))) {
        return 0;
    }
    for (BYTE i = 0; i < MAX_RIGHT_COUNT; ++i) dwRight[i] = m_dwRight[i];
    return MAX_RIGHT_COUNT;
}

bool CChiHuRight::SetRightData(const DWORD dwRight[], BYTE cbRightCount) {
    if (!TW_PRECONDITION("Classes/LocalGameLogic", cbRightCount <= CountArray(m_dwRight))) {
        return false;
    }
    // Clearing comes after the count check, so a refused call keeps the old words, and a short
    // count leaves the remaining words 0.
    SetEmpty();
    for (BYTE i = 0; i < cbRightCount; ++i) m_dwRight[i] = dwRight[i];
    return true;
}
