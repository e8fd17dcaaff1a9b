/*
 * Answers from a one-entry cache: a question with the stored counts and meld count returns the
 * stored mask, and a different one overwrites the key and computes the mask again.
 */
#include "Classes/rules/WinningTilesCache.h"

#include <cstring>
#include <initializer_list>

namespace {

// The 42 counts compared as five words and the last overlapping one, without a library call.
bool sameCounts(const BYTE* cbFirst, const BYTE* cbSecond) {
    std::uint64_t uDiffer = 0;
    // With 42 counts the last word starts at 34 and covers 34 to 41. Rereading 34 to 39 cannot
    // change the result.
    for (int nAt : {0, 8, 16, 24, 32, MAX_INDEX - 8}) {
        std::uint64_t uFirst, uSecond;
        std::memcpy(&uFirst, cbFirst + nAt, sizeof(uFirst));
        std::memcpy(&uSecond, cbSecond + nAt, sizeof(uSecond));
        uDiffer |= uFirst ^ uSecond;
    }
    return uDiffer == 0;
}

}  // namespace

HandShape::TileMask WinningTilesCache::of(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    if (cbWeaveCount == m_cbWeaveCount && sameCounts(cbCardIndex, m_cbCardIndex)) return m_uTiles;
    std::memcpy(m_cbCardIndex, cbCardIndex, MAX_INDEX);
    m_cbWeaveCount = cbWeaveCount;
    m_uTiles = HandShape::winningTiles(cbCardIndex, cbWeaveCount);
    return m_uTiles;
}
