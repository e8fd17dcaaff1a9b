#pragma once

#include <cstdint>

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a draw: the tile, what the drawing chair may do with it (win, kong) and
// whether it is a kong's replacement tile. Every seat receives the same record.
class GameSendCard : public tw::Ref {
  public:
    GameSendCard() = default;
    explicit GameSendCard(const CMD_S_SendCard& message);

    std::uint8_t cbCardData = 0;
    std::uint8_t cbActionMask = 0;
    std::uint16_t wCurrentUser = 0;
    std::uint16_t wSendCardUser = 0;
    std::uint8_t bTail = 0;
};
