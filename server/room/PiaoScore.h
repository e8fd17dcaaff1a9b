#pragma once

#include "Classes/table/GameMessages.h"

// The piao of a won hand: every chair that pays in the hand score pays each winner the
// winner's piao plus its own, in cells; winners receive it. Drawn hands carry no piao. The
// result adds up to 0 over the three chairs.
void piaoScore(const CMD_S_GameEnd& GameEnd, const BYTE cbPiao[GAME_PLAYER], LONG lCellScore,
               LONG lPiaoScore[GAME_PLAYER]);
