/*
 * Turns wire table states into records, from either of two message layouts.
 */
#include "Classes/platform/TableStatusInfo.h"

TableStatusInfo::TableStatusInfo(const CMD_GR_TableStatus* pStatus)
    : wTableID(pStatus->wTableID),
      bTableLock(pStatus->bTableLock != 0),
      bPlayStatus(pStatus->bPlayStatus != 0) {}

// The list entries carry no table id, so the caller supplies it.
TableStatusInfo::TableStatusInfo(WORD wTable, const tagTableStatus* pStatus)
    : wTableID(wTable),
      bTableLock(pStatus->bTableLock != 0),
      bPlayStatus(pStatus->bPlayStatus != 0) {}
