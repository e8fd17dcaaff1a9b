#pragma once

#include <cstdint>

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a hand's end: winners and their rights, every chair's score and remaining
// tiles, and which chairs had declared. Each seat gets its own record.
class GameEndInfo : public tw::Ref {
  public:
    GameEndInfo() = default;
    explicit GameEndInfo(const CMD_S_GameEnd& message);

    std::uint32_t dwReserved = 0;
    std::uint16_t wProvideUser = 0;
    std::uint8_t cbProvideCard = 0;
    std::uint32_t dwChiHuKind[GAME_PLAYER] = {};
    std::uint32_t dwChiHuRight[GAME_PLAYER] = {};
    std::int32_t lGameScore[GAME_PLAYER] = {};
    std::int32_t lReservedScore[GAME_PLAYER] = {};
    std::int32_t lPiaoScore[GAME_PLAYER] = {};
    std::uint8_t cbCardCount[GAME_PLAYER] = {};
    std::uint8_t cbCardData[GAME_PLAYER][14] = {};
    std::uint16_t wLeftUser = 0;
    std::uint32_t dwChiHuSubRight[GAME_PLAYER] = {};
    std::uint8_t bMingPai[GAME_PLAYER] = {};
};
