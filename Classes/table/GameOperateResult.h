#pragma once

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a claim or kong carried out: who acted, whose tile it was, the action and
// its tiles.
class GameOperateResult : public tw::Ref {
  public:
    GameOperateResult() = default;
    explicit GameOperateResult(const CMD_S_OperateResult& message) { assign(message); }
    // Refills the record from a message, for a sender that reuses it.
    void assign(const CMD_S_OperateResult& message);

    WORD wOperateUser = 0;
    BYTE cbReserved = 0;
    WORD wProvideUser = 0;
    BYTE cbOperateCode = 0;
    BYTE cbOperateCard[3] = {};
};
