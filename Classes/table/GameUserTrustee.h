#pragma once

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of auto-play switched on or off for a chair (sent by the room server only).
class GameUserTrustee : public tw::Ref {
  public:
    GameUserTrustee() = default;
    explicit GameUserTrustee(const CMD_S_Trustee& message);

    BYTE bTrustee = 0;
    WORD wChairID = 0;
};
