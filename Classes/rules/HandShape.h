#pragma once

#include <cstdint>

#include "Classes/rules/RuleConstants.h"
#include "Classes/rules/RuleTypes.h"

// Fast, exact yes/no answers about whole hands, for the questions asked on every draw: does a
// complete hand split into melds and a pair (as the decomposition search would find), does it
// win (that, or seven pairs), which tiles make a hand that has just discarded win, and can some
// discard and tile make a hand about to discard win. A hand is read as four groups (the
// never-dealt suit 0, the two numbered suits, the honours); a complete hand is every group
// splitting into melds, exactly one of them with the pair. Numbered suits are looked up in
// SuitShapeTable; suit-0 kinds can only be the pair and honour kinds only triplets or the pair,
// as in the search. Hands of dealt tiles (no suit-0 tile, of the honours only dragons, at most
// four of a kind) take the quick way; any other hand is answered group by group in full.
class HandShape {
  public:
    // Bit i of a tile mask stands for tile index i.
    using TileMask = std::uint64_t;

    // True when analyseCard would find a decomposition of these counts with this many melds.
    // Reports "(cbLessKindItem+cbWeaveCount)==4" for a tile count that does not fit the melds.
    static bool hasDecomposition(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount);
    // Seven pairs: no melds and every count 0, 2 or 4.
    static bool isSevenPairs(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount);
    // The short win test on a full hand: a decomposition or seven pairs.
    static bool isWinningHand(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount);
    // The same when the caller knows how many tiles the counts hold.
    static bool isWinningHand(const BYTE cbCardIndex[MAX_INDEX], int nCardCount, BYTE cbWeaveCount);
    // The tiles with which a hand that has just discarded wins: bit i set when the counts plus
    // one tile of index i pass the short win test.
    static TileMask winningTiles(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount);
    // True when some discard and some tile make the hand about to discard win.
    static bool isReadyHand(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount);
    // The first discard (ascending index) and, for it, the first tile (ascending index) with
    // which the rest wins; false when there is none (the hand is not ready).
    static bool findReadyPair(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount,
                              BYTE& cbDiscardIndex, BYTE& cbWinIndex);
};
