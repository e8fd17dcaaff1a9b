#pragma once

#include <cstdint>

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a hand's start: the banker, the chair that acts first and the receiving
// seat's own tiles and first-turn actions. The offline table refills one record for each
// receiver; the reserved fields are carried through unread.
class GameStartInfo : public tw::Ref {
  public:
    GameStartInfo() = default;
    explicit GameStartInfo(const CMD_S_GameStart& message);

    std::uint32_t dwReserved = 0;
    std::uint16_t wBankerUser = 0;
    std::uint16_t wCurrentUser = 0;
    std::uint8_t cbUserAction = 0;
    std::uint8_t cbCardData[14] = {};
    std::uint16_t wReserved1 = 0;
    std::uint16_t wReserved2 = 0;
    std::uint8_t cbReserved[6] = {};
    std::int32_t lReserved[3] = {};
};
