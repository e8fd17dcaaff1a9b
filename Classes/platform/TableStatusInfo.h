#pragma once

#include "Classes/platform/RecordList.h"
#include "Classes/platform/RoomMessages.h"

// The state of one table of the room: locked, and whether a hand is being played.
class TableStatusInfo : public tw::Ref {
  public:
    TableStatusInfo() = default;
    explicit TableStatusInfo(const CMD_GR_TableStatus* pStatus);
    TableStatusInfo(WORD wTable, const tagTableStatus* pStatus);

    WORD wTableID = 0;
    bool bTableLock = false;
    bool bPlayStatus = false;
};

using TableStatusList = RecordList<TableStatusInfo>;
