#pragma once

#include <cstddef>

#include "Classes/rules/RuleTypes.h"

// One way of splitting a complete hand into four melds and a pair. The meld slots hold the
// seat's own melds first, in their order, then the melds found in the concealed tiles.
struct tagAnalyseItem {
    BYTE cbCardEye;         // tile of the pair
    BYTE bMagicEye;         // always 0: the game has no wild tiles
    BYTE cbWeaveKind[4];    // kind of each meld
    BYTE cbCenterCard[4];   // tile of each meld (lowest tile of a sequence)
    BYTE cbCardData[4][3];  // left 0 by the analysis
};

static_assert(sizeof(tagAnalyseItem) == 22);
static_assert(offsetof(tagAnalyseItem, cbWeaveKind) == 2);
static_assert(offsetof(tagAnalyseItem, cbCenterCard) == 6);
static_assert(offsetof(tagAnalyseItem, cbCardData) == 10);
