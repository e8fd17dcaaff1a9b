/*
 * Copies a start-of-hand message into an event record: single values in the initializer list,
 * arrays in the body, because one array cannot initialize another. The reserved fields are copied
 * unchanged.
 */
#include "Classes/table/GameStartInfo.h"

#include <algorithm>
#include <iterator>

GameStartInfo::GameStartInfo(const CMD_S_GameStart& message)
    : dwReserved(message.dwReserved),
      wBankerUser(message.wBankerUser),
      wCurrentUser(message.wCurrentUser),
      cbUserAction(message.cbUserAction),
      wReserved1(message.wReserved1),
      wReserved2(message.wReserved2) {
    std::copy(std::begin(message.cbCardData), std::end(message.cbCardData), cbCardData);
    std::copy(std::begin(message.cbReserved), std::end(message.cbReserved), cbReserved);
    std::copy(std::begin(message.lReserved), std::end(message.lReserved), lReserved);
}
