/*
 * Copies a draw message into the record; every field is overwritten, so a record can be reused.
 */
#include "Classes/table/GameSendCard.h"

void GameSendCard::assign(const CMD_S_SendCard& message) {
    cbCardData = message.cbCardData;
    cbActionMask = message.cbActionMask;
    wCurrentUser = message.wCurrentUser;
    wSendCardUser = message.wSendCardUser;
    bTail = message.bTail;
}
