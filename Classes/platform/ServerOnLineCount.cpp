/*
 * Copies one online-count entry out of its wire structure into a record.
 */
#include "Classes/platform/ServerOnLineCount.h"

ServerOnLineCount::ServerOnLineCount(const tagOnLineCountInfo* pInfo)
    : wKindID(pInfo->wKindID), dwOnLineCount(pInfo->dwOnLineCount) {}
