#pragma once

#include "Classes/table/GameMessages.h"
#include "engine/core/Ref.h"

// Event record of a hand's end: winners and their rights, every chair's score and remaining
// tiles, and which chairs had declared. Each seat gets its own record.
class GameEndInfo : public tw::Ref {
  public:
    GameEndInfo() = default;
    explicit GameEndInfo(const CMD_S_GameEnd& message);

    DWORD dwReserved = 0;
    WORD wProvideUser = 0;
    BYTE cbProvideCard = 0;
    DWORD dwChiHuKind[GAME_PLAYER] = {};
    DWORD dwChiHuRight[GAME_PLAYER] = {};
    LONG lGameScore[GAME_PLAYER] = {};
    LONG lReservedScore[GAME_PLAYER] = {};
    LONG lPiaoScore[GAME_PLAYER] = {};
    BYTE cbCardCount[GAME_PLAYER] = {};
    BYTE cbCardData[GAME_PLAYER][MAX_COUNT] = {};
    WORD wLeftUser = 0;
    DWORD dwChiHuSubRight[GAME_PLAYER] = {};
    BYTE bMingPai[GAME_PLAYER] = {};
};
