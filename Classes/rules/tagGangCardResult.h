#pragma once

#include <cstddef>

#include "Classes/rules/RuleTypes.h"

// The tiles with which a seat can make a kong on its own turn. Passed in empty.
struct tagGangCardResult {
    BYTE cbCardCount;
    BYTE cbCardData[4];
};

static_assert(sizeof(tagGangCardResult) == 5);
static_assert(offsetof(tagGangCardResult, cbCardData) == 1);
