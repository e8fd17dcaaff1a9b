#pragma once

#include "Classes/platform/TableFrameMessages.h"
#include "engine/core/Ref.h"

// The scene of a running hand as a returning or entering seat sees it: turn, pending claim
// offer, wall, every chair's discards, melds and shown tiles, and the own hand.
class GameStatusPlay : public tw::Ref {
  public:
    GameStatusPlay() = default;
    explicit GameStatusPlay(const CMD_S_StatusPlay* pStatus);

    DWORD dwReserved = 0;
    WORD wBankerUser = 0;
    WORD wCurrentUser = 0;
    BYTE cbActionCard = 0;
    BYTE cbActionMask = 0;
    BYTE cbLeftCardCount = 0;
    BYTE bTrustee[GAME_PLAYER] = {};
    BYTE cbReserved = 0;
    BYTE cbPiaoEnabled = 0;
    WORD wOutCardUser = 0;
    BYTE cbOutCardData = 0;
    BYTE cbDiscardCount[GAME_PLAYER] = {};
    BYTE cbDiscardCard[GAME_PLAYER][STATUS_DISCARD_COUNT] = {};
    BYTE cbCardCount = 0;
    BYTE cbCardData[MAX_COUNT] = {};
    BYTE cbSendCardData = 0;
    BYTE cbWeaveCount[GAME_PLAYER] = {};
    _CMD_WeaveItem WeaveItemArray[GAME_PLAYER][MAX_WEAVE] = {};
    BYTE cbMingFlag[GAME_PLAYER] = {};
    BYTE cbMingCardCount[GAME_PLAYER] = {};
    BYTE cbMingCardData[GAME_PLAYER][MAX_COUNT] = {};
    LONG lReservedData[5][GAME_PLAYER] = {};
};
