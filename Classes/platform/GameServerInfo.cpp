#include "Classes/platform/GameServerInfo.h"

#include <cstring>

#include "Classes/platform/WireText.h"

GameServerInfo::GameServerInfo(const tagGameServer* pServer)
    : wReserved1(pServer->wReserved1),
      wKindID(pServer->wKindID),
      wServerID(pServer->wServerID),
      wReserved2(pServer->wReserved2),
      wServerPort(pServer->wServerPort),
      dwReserved(pServer->dwReserved),
      dwOnLineCount(pServer->dwOnLineCount) {
    // Kept with its NUL even when the wire field is full, so readers never run past it.
    copyUtf8Field(szServerAddr, sizeof(szServerAddr),
                  fieldText(pServer->szServerAddr, sizeof(pServer->szServerAddr)));
    convertGbkFieldToUtf8(szServerName, pServer->szServerName);
}
