/*
 * Copies the message of an idle table field by field into a reference-counted object that no
 * longer needs the message buffer.
 */
#include "Classes/platform/GameStatusFree.h"

#include <cstring>

GameStatusFree::GameStatusFree(const CMD_S_StatusFree* pStatus)
    : dwReserved(pStatus->dwReserved),
      wReserved1(pStatus->wReserved1),
      cbReserved(pStatus->cbReserved),
      cbPiaoEnabled(pStatus->cbPiaoEnabled) {
    std::memcpy(bTrustee, pStatus->bTrustee, sizeof(bTrustee));
    std::memcpy(lReservedData, pStatus->lReservedData, sizeof(lReservedData));
}
