/*
 * Copies a ready-hand message into the record, with every tile slot whatever the count says, so a
 * refill keeps no old tiles.
 */
#include "Classes/table/GameListenCard.h"

#include <algorithm>
#include <iterator>

void GameListenCard::assign(const CMD_S_ListenCard& message) {
    wChairID = message.wChairID;
    cbCardCount = message.cbCardCount;
    std::copy(std::begin(message.cbCardData), std::end(message.cbCardData), cbCardData);
}
