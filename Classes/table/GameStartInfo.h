#pragma once

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a hand's start: the banker, the chair that acts first and the receiving
// seat's own tiles and first-turn actions. The offline table refills one record for each
// receiver; the reserved fields are carried through unread.
class GameStartInfo : public tw::Ref {
  public:
    GameStartInfo() = default;
    explicit GameStartInfo(const CMD_S_GameStart& message);

    DWORD dwReserved = 0;
    WORD wBankerUser = 0;
    WORD wCurrentUser = 0;
    BYTE cbUserAction = 0;
    BYTE cbCardData[MAX_COUNT] = {};
    WORD wReserved1 = 0;
    WORD wReserved2 = 0;
    BYTE cbReserved[6] = {};
    LONG lReserved[3] = {};
};
