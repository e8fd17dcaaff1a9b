#pragma once

#include "Classes/platform/RecordList.h"
#include "Classes/platform/RoomMessages.h"

// Users online for one game kind, matched with the server list by wKindID.
class ServerOnLineCount : public tw::Ref {
  public:
    ServerOnLineCount() = default;
    explicit ServerOnLineCount(const tagOnLineCountInfo* pInfo);

    WORD wKindID = 0;
    DWORD dwOnLineCount = 0;
};

using ServerOnLineCountList = RecordList<ServerOnLineCount>;
