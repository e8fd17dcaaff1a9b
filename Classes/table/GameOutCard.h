#pragma once

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a discard: which chair threw which tile.
class GameOutCard : public tw::Ref {
  public:
    GameOutCard() = default;
    explicit GameOutCard(const CMD_S_OutCard& message) { assign(message); }
    // Refills the record from a message, for a sender that reuses it.
    void assign(const CMD_S_OutCard& message);

    WORD wOutCardUser = 0;
    BYTE cbOutCardData = 0;
};
