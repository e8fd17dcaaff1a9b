#pragma once

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of an offer to claim a tile. Besides the message fields it carries two flags
// that only receivers set: bSelfTurn when a seat makes an offer to itself about its own draw,
// bMultiGang when there are several kong tiles to choose from.
class GameOperateNotify : public tw::Ref {
  public:
    GameOperateNotify() = default;
    explicit GameOperateNotify(const CMD_S_OperateNotify& message);

    WORD wResumeUser = 0;
    BYTE cbActionMask = 0;
    BYTE cbActionCard = 0;
    BYTE bSelfTurn = 0;
    BYTE bMultiGang = 0;
};
