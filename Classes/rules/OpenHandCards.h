#pragma once

#include "Classes/rules/RuleConstants.h"

// The concealed tiles a declared hand shows the table, in index order: every tile held but
// the kept-back triplets still held whole (they stay face down) and but `cbHiddenDraw`, a
// draw not yet played that the others may not see (0: none). Returns how many concealed
// tiles the hand shows as held, the kept-back ones counted as zeros at the end of the list
// and the hidden draw not counted. A tile that is not one of the game's is passed over.
BYTE openHandCards(const BYTE cbCardIndex[MAX_INDEX], const BYTE cbKouCard[], BYTE cbKouCount,
                   BYTE cbHiddenDraw, BYTE cbCardData[MAX_COUNT]);
