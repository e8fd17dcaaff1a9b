#pragma once

#include <cstddef>

#include "Classes/rules/RuleTypes.h"

// The triplets a declaring seat may keep back face down, in ascending index order. Passed in
// zeroed.
struct tagKouCardResult {
    BYTE cbCardCount;
    BYTE cbCardData[4];
};

static_assert(sizeof(tagKouCardResult) == 5);
static_assert(offsetof(tagKouCardResult, cbCardData) == 1);
