#pragma once

#include <string>

#include "Classes/rules/HandSeed.h"
#include "Classes/table/GameEndInfo.h"

// One finished hand as a JSON line, the form tilewright-sim prints and the room server's
// hand export shares (docs/hand-lines.md): the hand's number, banker, winners, the providing
// chair (null for a drawn hand), the winning tile, the scores, the main and sub rights, the
// declared chairs, the tiles left in the wall and the seed. Further fields (already JSON,
// each `"key":value`, comma-separated) follow the seed.
struct HandLine {
    long nHand = 0;
    WORD wBankerUser = 0;
    const GameEndInfo* pGameEnd = nullptr;
    BYTE cbLeftCardCount = 0;
    HandSeed seed;
    std::string extraFields;

    // The line without its newline.
    std::string text() const;
};
