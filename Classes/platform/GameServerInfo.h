#pragma once

#include "Classes/platform/PlazaMessages.h"
#include "engine/core/Ref.h"

// The record of one room server of the login server's list: where to connect, its game kind
// and its display name (UTF-8). The address is kept as received; the room client replaces it
// by its dotted form once resolved.
class GameServerInfo : public tw::Ref {
  public:
    GameServerInfo() = default;
    explicit GameServerInfo(const tagGameServer* pServer);

    WORD wReserved1 = 0;
    WORD wKindID = 0;
    WORD wServerID = 0;
    WORD wReserved2 = 0;
    WORD wServerPort = 0;
    DWORD dwReserved = 0;
    char szServerAddr[128] = {};
    DWORD dwOnLineCount = 0;
    char szServerName[32] = {};
};
