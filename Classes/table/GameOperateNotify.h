#pragma once

#include <cstdint>

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of an offer to claim a tile. Besides the message fields it carries two flags
// that only receivers set: bSelfTurn when a seat makes an offer to itself about its own draw,
// bMultiGang when there are several kong tiles to choose from.
class GameOperateNotify : public tw::Ref {
  public:
    GameOperateNotify() = default;
    explicit GameOperateNotify(const CMD_S_OperateNotify& message);

    std::uint16_t wResumeUser = 0;
    std::uint8_t cbActionMask = 0;
    std::uint8_t cbActionCard = 0;
    std::uint8_t bSelfTurn = 0;
    std::uint8_t bMultiGang = 0;
};
