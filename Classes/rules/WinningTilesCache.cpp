#include "Classes/rules/WinningTilesCache.h"

#include <cstring>

HandShape::TileMask WinningTilesCache::of(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount) {
    if (cbWeaveCount == m_cbWeaveCount && std::memcmp(cbCardIndex, m_cbCardIndex, MAX_INDEX) == 0) {
        return m_uTiles;
    }
    std::memcpy(m_cbCardIndex, cbCardIndex, MAX_INDEX);
    m_cbWeaveCount = cbWeaveCount;
    m_uTiles = HandShape::winningTiles(cbCardIndex, cbWeaveCount);
    return m_uTiles;
}
