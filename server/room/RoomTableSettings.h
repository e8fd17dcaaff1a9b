#pragma once

#include "Classes/rules/RuleTypes.h"

// How a room's tables play: the stake, whether piao is offered, and the clocks of auto-play.
struct RoomTableSettings {
    // Stake of one cell: hand scores and piao are counted in cells.
    LONG lCellScore = 1;
    // Offer the piao choice (0, 1 or 2) before every hand.
    bool bPiaoEnabled = true;
    // Seconds a person has for a turn or an offer before the chair goes on auto-play.
    float fActionTimeout = 25.0f;
    // Seconds the client's own auto-play has on a trustee chair before the server's computer
    // player acts in its place (a client that stopped answering).
    float fTrusteeGrace = 6.0f;
    // Cells a chair that leaves a running hand pays to each of the others.
    LONG lFleeCells = 8;
};
