#pragma once

#include <cstddef>

#include "Classes/rules/RuleTypes.h"

// A meld a seat has exposed or declared: a pung, a kong, or (in the vocabulary only) a
// sequence. Ten bytes laid out as the analysis and the wire form read them.
struct tagWeaveItem {
    BYTE cbWeaveKind;    // WIK_PENG, WIK_GANG or a sequence code
    BYTE cbCenterCard;   // the meld's tile (lowest tile of a sequence)
    BYTE cbPublicCard;   // 1 for a kong added to an exposed pung, else 0
    BYTE cbReserved;     // alignment of the next field
    WORD wProvideUser;   // chair whose tile completed the meld
    BYTE cbCardData[4];  // the meld's tiles, the rest 0
};

static_assert(sizeof(tagWeaveItem) == 10);
static_assert(offsetof(tagWeaveItem, cbWeaveKind) == 0);
static_assert(offsetof(tagWeaveItem, cbCenterCard) == 1);
static_assert(offsetof(tagWeaveItem, cbPublicCard) == 2);
static_assert(offsetof(tagWeaveItem, wProvideUser) == 4);
static_assert(offsetof(tagWeaveItem, cbCardData) == 6);
