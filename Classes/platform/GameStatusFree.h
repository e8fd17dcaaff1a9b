#pragma once

#include "Classes/platform/TableFrameMessages.h"
#include "engine/core/Ref.h"

// The scene of an idle table: each chair's auto-play flag and whether piao is offered before
// the hand. The game scene also fills an empty one itself when it comes back into a hand.
class GameStatusFree : public tw::Ref {
  public:
    GameStatusFree() = default;
    explicit GameStatusFree(const CMD_S_StatusFree* pStatus);

    DWORD dwReserved = 0;
    WORD wReserved1 = 0;
    BYTE bTrustee[GAME_PLAYER] = {};
    BYTE cbReserved = 0;
    BYTE cbPiaoEnabled = 0;
    LONG lReservedData[5][GAME_PLAYER] = {};
};
