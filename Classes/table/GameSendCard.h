#pragma once

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a draw: the tile, what the drawing chair may do with it (win, kong) and
// whether it is a kong's replacement tile. Every seat receives the same record.
class GameSendCard : public tw::Ref {
  public:
    GameSendCard() = default;
    explicit GameSendCard(const CMD_S_SendCard& message) { assign(message); }
    // Refills the record from a message, for a sender that reuses it.
    void assign(const CMD_S_SendCard& message);

    BYTE cbCardData = 0;
    BYTE cbActionMask = 0;
    WORD wCurrentUser = 0;
    WORD wSendCardUser = 0;
    BYTE bTail = 0;
};
