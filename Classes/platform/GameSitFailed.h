#pragma once

#include "Classes/platform/RoomMessages.h"
#include "engine/core/Ref.h"

// A refused seat: the server's reason (UTF-8) and whether gold was lacking.
class GameSitFailed : public tw::Ref {
  public:
    GameSitFailed() = default;
    explicit GameSitFailed(const CMD_GR_SitFailed* pSitFailed);

    char szDescribe[256] = {};
    BYTE cbLackGold = 0;
};
