#pragma once

#include <cstdint>
#include <string>

#include "Classes/table/GameMessages.h"

// What one finished hand means for the three users of a table, for the store and for the
// room's score announcements: each chair's user, the hand score and the piao it won or paid
// (both in points), and how the hand ended for it; and the journaled hand it closes (0: none).
struct HandSettlement {
    enum class Outcome { Win, Loss, Draw, Flee };

    struct Chair {
        DWORD dwUserID = 0;
        LONG lHandScore = 0;
        LONG lPiaoScore = 0;
        Outcome outcome = Outcome::Draw;

        LONG total() const { return lHandScore + lPiaoScore; }
    };

    WORD wTableID = 0;
    std::int64_t handId = 0;
    Chair chairs[GAME_PLAYER];
    // The hand as its JSON line (docs/hand-lines.md), with the table and the users' ids.
    std::string line;
};
