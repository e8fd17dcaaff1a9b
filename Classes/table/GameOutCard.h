#pragma once

#include <cstdint>

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a discard: which chair threw which tile.
class GameOutCard : public tw::Ref {
  public:
    GameOutCard() = default;
    explicit GameOutCard(const CMD_S_OutCard& message);

    std::uint16_t wOutCardUser = 0;
    std::uint8_t cbOutCardData = 0;
};
