#pragma once

#include <cstdint>

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a claim or kong carried out: who acted, whose tile it was, the action and
// its tiles.
class GameOperateResult : public tw::Ref {
  public:
    GameOperateResult() = default;
    explicit GameOperateResult(const CMD_S_OperateResult& message);

    std::uint16_t wOperateUser = 0;
    std::uint8_t cbReserved = 0;
    std::uint16_t wProvideUser = 0;
    std::uint8_t cbOperateCode = 0;
    std::uint8_t cbOperateCard[3] = {};
};
