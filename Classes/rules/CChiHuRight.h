#pragma once

#include "Classes/rules/ChiHuRightCodes.h"
#include "Classes/rules/RuleTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

// A set of win rights: one right word per word of the set (this game has one). Every win
// carries two sets, its main right and its sub right. A right value whose top four bits are not
// a word's selector is an inverted value: where its complement is valid it stands for all right
// bits except the complement's (used to clear bits with andEqualWithRightData).
class CChiHuRight : public tw::Ref {
  public:
    CChiHuRight() = default;

    // True when the top four bits of dwRight select a word of the set (here: are 0).
    static bool IsValidRight(DWORD dwRight);

    // set = dwRight; an inverted value assigns the right bits of its complement.
    CChiHuRight& assignmentWithRightData(DWORD dwRight);
    // set &= dwRight; an inverted value clears the bits of its complement.
    CChiHuRight& andEqualWithRightData(DWORD dwRight);
    // set |= dwRight; an inverted or invalid value changes nothing.
    CChiHuRight& orEqualWithRightData(DWORD dwRight);

    // New sets; this set is unchanged.
    tw::RefPtr<CChiHuRight> andWithRightData(DWORD dwRight) const;
    tw::RefPtr<CChiHuRight> orWithRightData(DWORD dwRight) const;

    bool isEqualRightWithData(DWORD dwRight) const;
    bool isEqualRightWithRight(const CChiHuRight& ChiHuRight) const;
    bool isNotEqualRightWithData(DWORD dwRight) const;
    bool isNotEqualRightWithRight(const CChiHuRight& ChiHuRight) const;

    bool IsEmpty() const;
    void SetEmpty();

    // Copies the words out; answers how many were copied (0 when cbMaxCount is 0).
    BYTE GetRightData(DWORD dwRight[], BYTE cbMaxCount) const;
    // Replaces the words; false (set unchanged) when cbRightCount exceeds the set's words.
    bool SetRightData(const DWORD dwRight[], BYTE cbRightCount);

  private:
    // Selector (top four bits) of each word of the set.
    static constexpr DWORD m_dwRightMask[MAX_RIGHT_COUNT] = {0};

    DWORD m_dwRight[MAX_RIGHT_COUNT] = {0};
};
