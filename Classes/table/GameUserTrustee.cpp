/*
 * Copies an auto-play message, switch and chair, into its event record.
 */
#include "Classes/table/GameUserTrustee.h"

GameUserTrustee::GameUserTrustee(const CMD_S_Trustee& message)
    : bTrustee(message.bTrustee), wChairID(message.wChairID) {}
