/*
 * Copies a discard message into the record, replacing both fields on each refill.
 */
#include "Classes/table/GameOutCard.h"

void GameOutCard::assign(const CMD_S_OutCard& message) {
    wOutCardUser = message.wOutCardUser;
    cbOutCardData = message.cbOutCardData;
}
