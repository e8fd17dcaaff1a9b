/*
 * Copies the message of a running hand into a reference-counted object that holds its own data.
 * Scalars go through the initialiser list, arrays through memcpy.
 */
#include "Classes/platform/GameStatusPlay.h"

#include <cstring>

GameStatusPlay::GameStatusPlay(const CMD_S_StatusPlay* pStatus)
    : dwReserved(pStatus->dwReserved),
      wBankerUser(pStatus->wBankerUser),
      wCurrentUser(pStatus->wCurrentUser),
      cbActionCard(pStatus->cbActionCard),
      cbActionMask(pStatus->cbActionMask),
      cbLeftCardCount(pStatus->cbLeftCardCount),
      cbReserved(pStatus->cbReserved),
      cbPiaoEnabled(pStatus->cbPiaoEnabled),
      wOutCardUser(pStatus->wOutCardUser),
      cbOutCardData(pStatus->cbOutCardData),
      cbCardCount(pStatus->cbCardCount),
      cbSendCardData(pStatus->cbSendCardData) {
    // Each copy takes its byte count from the member, not from the message, so both declarations
    // must keep the same dimensions and element type.
    std::memcpy(bTrustee, pStatus->bTrustee, sizeof(bTrustee));
    std::memcpy(cbDiscardCount, pStatus->cbDiscardCount, sizeof(cbDiscardCount));
    std::memcpy(cbDiscardCard, pStatus->cbDiscardCard, sizeof(cbDiscardCard));
    std::memcpy(cbCardData, pStatus->cbCardData, sizeof(cbCardData));
    std::memcpy(cbWeaveCount, pStatus->cbWeaveCount, sizeof(cbWeaveCount));
    // The whole table is copied, unused entries included; how many are valid per chair stands in
    // cbWeaveCount.
    std::memcpy(WeaveItemArray, pStatus->WeaveItemArray, sizeof(WeaveItemArray));
    std::memcpy(cbMingFlag, pStatus->cbMingFlag, sizeof(cbMingFlag));
    std::memcpy(cbMingCardCount, pStatus->cbMingCardCount, sizeof(cbMingCardCount));
    std::memcpy(cbMingCardData, pStatus->cbMingCardData, sizeof(cbMingCardData));
    std::memcpy(lReservedData, pStatus->lReservedData, sizeof(lReservedData));
}
