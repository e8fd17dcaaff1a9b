#pragma once

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a ready-hand declaration (only the chair set) or of an update of a declared
// chair's open hand: its tile count, kept-back triplets included, and the open tiles.
class GameListenCard : public tw::Ref {
  public:
    GameListenCard() = default;
    explicit GameListenCard(const CMD_S_ListenCard& message) { assign(message); }
    // Refills the record from a message, for a sender that reuses it.
    void assign(const CMD_S_ListenCard& message);

    WORD wChairID = 0;
    BYTE cbCardCount = 0;
    BYTE cbCardData[MAX_COUNT] = {};
};
