#pragma once

#include "Classes/rules/HandSeed.h"
#include "Classes/rules/RuleConstants.h"
#include "Classes/rules/RuleTypes.h"

// The deal of one hand: the seed it comes from, the banker and the wall. The wall follows
// from the seed by the fair shuffle (Classes/rules/FairShuffle.h, docs/fair-shuffle.md), so a
// recorded seed names its deal and anyone holding the seed can recompute the wall. A table
// told a deal plays the same hand every time, which is what lets a room journal a hand and
// replay it after a crash.
struct HandDeal {
    HandSeed seed;
    WORD wBankerUser = INVALID_CHAIR;
    // Drawn from the end: the seed's dealing order laid in back to front, so the chairs' 13
    // tiles come off the end in chair order, then the banker's first draw, then every further
    // draw.
    BYTE cbWallCard[MAX_REPERTORY] = {};
};

// The deal of a seed. When wBankerUser is INVALID_CHAIR (a table's first hand), the banker is
// the seed's too (dealingBanker).
HandDeal dealForSeed(const HandSeed& seed, WORD wBankerUser);
