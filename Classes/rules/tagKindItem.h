#pragma once

#include <cstddef>

#include "Classes/rules/RuleTypes.h"

// A candidate meld found while splitting a hand: a triplet or a sequence and the three tile
// indexes it takes from the counts.
struct tagKindItem {
    BYTE cbWeaveKind;     // WIK_PENG or WIK_LEFT
    BYTE cbCenterCard;    // tile byte (lowest tile of a sequence)
    BYTE cbCardIndex[3];  // the indexes the meld uses
};

static_assert(sizeof(tagKindItem) == 5);
static_assert(offsetof(tagKindItem, cbCardIndex) == 2);
