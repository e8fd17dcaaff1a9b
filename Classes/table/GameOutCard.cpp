#include "Classes/table/GameOutCard.h"

GameOutCard::GameOutCard(const CMD_S_OutCard& message)
    : wOutCardUser(message.wOutCardUser), cbOutCardData(message.cbOutCardData) {}
