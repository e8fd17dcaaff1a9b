#pragma once

#include "Classes/rules/HandShape.h"
#include "Classes/rules/RuleConstants.h"

// The winning tiles of one seat's waiting hand (HandShape::winningTiles), kept until the hand
// changes. A table asks for every discard whether each other seat could win on it; a seat's
// hand changes only on its own turn, so most of those questions are one comparison of the
// counts and one bit test. Keyed by the counts and the meld count themselves rather than by a
// change counter, so no path that edits a hand can leave a stale answer behind.
class WinningTilesCache {
  public:
    HandShape::TileMask of(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount);
    // Whether some short win test passes with the tile of index cbTileIndex added.
    bool mayWinWith(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount, BYTE cbTileIndex) {
        return (of(cbCardIndex, cbWeaveCount) >> cbTileIndex) & 1;
    }

  private:
    BYTE m_cbCardIndex[MAX_INDEX] = {};
    BYTE m_cbWeaveCount = 0xFF;  // no hand has this many melds: nothing cached yet
    HandShape::TileMask m_uTiles = 0;
};
