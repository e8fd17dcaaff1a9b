#pragma once

#include "Classes/rules/RuleConstants.h"
#include "Classes/rules/RuleTypes.h"

// Fast, exact yes/no answers about whole hands, for the questions asked on every draw: does a
// complete hand split into melds and a pair (as the decomposition search would find), does it
// win (that, or seven pairs), and which discard and tile first make a hand about to discard
// win. A hand is read as four groups (the never-dealt suit 0, the two numbered suits, the
// honours); a complete hand is every group splitting into melds, exactly one of them with the
// pair. Numbered suits are looked up in SuitShapeTable; suit-0 kinds can only be the pair and
// honour kinds only triplets or the pair, as in the search.
class HandShape {
  public:
    // True when analyseCard would find a decomposition of these counts with this many melds.
    // Reports "(cbLessKindItem+cbWeaveCount)==4" for a tile count that does not fit the melds.
    static bool hasDecomposition(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount);
    // Seven pairs: no melds and every count 0, 2 or 4.
    static bool isSevenPairs(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount);
    // The short win test on a full hand: a decomposition or seven pairs.
    static bool isWinningHand(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount);
    // The first discard (ascending index) and, for it, the first tile (ascending index) with
    // which the rest wins; false when there is none (the hand is not ready).
    static bool findReadyPair(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount,
                              BYTE& cbDiscardIndex, BYTE& cbWinIndex);
};
