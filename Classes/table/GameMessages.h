#pragma once

#include <bit>
#include <cstddef>

#include "Classes/table/GameProtocol.h"

// The messages the table sends to a seat under MDM_GF_GAME. They are read and written as raw
// bytes (online by the room client, offline in memory), so every structure is laid out exactly
// as the wire format: little-endian, natural alignment, the padding bytes where the format has
// them. The static_asserts below pin every size and offset.

static_assert(std::endian::native == std::endian::little, "wire structures are little-endian");

// Start of a hand, one per seat with that seat's own tiles.
struct CMD_S_GameStart {
    DWORD dwReserved;
    WORD wBankerUser;
    WORD wCurrentUser;
    BYTE cbUserAction;
    BYTE cbCardData[MAX_COUNT];
    WORD wReserved1;
    WORD wReserved2;
    BYTE cbReserved[6];
    LONG lReserved[3];
};

// A discard. Offline it is also the seat's discard command (chair at 0, tile at 2).
struct CMD_S_OutCard {
    WORD wOutCardUser;
    BYTE cbOutCardData;
};

// A draw from the wall, sent to every seat.
struct CMD_S_SendCard {
    BYTE cbCardData;
    BYTE cbActionMask;
    WORD wCurrentUser;
    WORD wSendCardUser;
    BYTE bTail;
};

// An offer to claim, sent only to a seat that has something to claim.
struct CMD_S_OperateNotify {
    WORD wResumeUser;
    BYTE cbActionMask;
    BYTE cbActionCard;
};

// A claim or kong carried out, sent to every seat.
struct CMD_S_OperateResult {
    WORD wOperateUser;
    BYTE cbReserved;
    WORD wProvideUser;
    BYTE cbOperateCode;
    BYTE cbOperateCard[3];
};

// End of a hand with every chair's result, one per seat.
struct CMD_S_GameEnd {
    DWORD dwReserved;
    WORD wProvideUser;
    BYTE cbProvideCard;
    DWORD dwChiHuKind[GAME_PLAYER];
    DWORD dwChiHuRight[GAME_PLAYER];
    LONG lGameScore[GAME_PLAYER];
    LONG lReservedScore[GAME_PLAYER];
    LONG lPiaoScore[GAME_PLAYER];
    BYTE cbCardCount[GAME_PLAYER];
    BYTE cbCardData[GAME_PLAYER][MAX_COUNT];
    WORD wLeftUser;
    DWORD dwChiHuSubRight[GAME_PLAYER];
    BYTE bMingPai[GAME_PLAYER];
};

// Auto-play switched on or off for a chair (room server only).
struct CMD_S_Trustee {
    BYTE bTrustee;
    WORD wChairID;
};

// A ready-hand declaration (only the chair filled) or an update of a declared open hand.
struct CMD_S_ListenCard {
    WORD wChairID;
    BYTE cbCardCount;
    BYTE cbCardData[MAX_COUNT];
};

// One meld on the wire, laid out as the rules' meld record.
struct _CMD_WeaveItem {
    BYTE cbWeaveKind;
    BYTE cbCenterCard;
    BYTE cbPublicCard;
    WORD wProvideUser;
    BYTE cbCardData[4];
};

static_assert(sizeof(CMD_S_GameStart) == 48);
static_assert(offsetof(CMD_S_GameStart, dwReserved) == 0);
static_assert(offsetof(CMD_S_GameStart, wBankerUser) == 4);
static_assert(offsetof(CMD_S_GameStart, wCurrentUser) == 6);
static_assert(offsetof(CMD_S_GameStart, cbUserAction) == 8);
static_assert(offsetof(CMD_S_GameStart, cbCardData) == 9);
static_assert(offsetof(CMD_S_GameStart, wReserved1) == 24);
static_assert(offsetof(CMD_S_GameStart, wReserved2) == 26);
static_assert(offsetof(CMD_S_GameStart, cbReserved) == 28);
static_assert(offsetof(CMD_S_GameStart, lReserved) == 36);

static_assert(sizeof(CMD_S_OutCard) == 4);
static_assert(offsetof(CMD_S_OutCard, wOutCardUser) == 0);
static_assert(offsetof(CMD_S_OutCard, cbOutCardData) == 2);

static_assert(sizeof(CMD_S_SendCard) == 8);
static_assert(offsetof(CMD_S_SendCard, cbCardData) == 0);
static_assert(offsetof(CMD_S_SendCard, cbActionMask) == 1);
static_assert(offsetof(CMD_S_SendCard, wCurrentUser) == 2);
static_assert(offsetof(CMD_S_SendCard, wSendCardUser) == 4);
static_assert(offsetof(CMD_S_SendCard, bTail) == 6);

static_assert(sizeof(CMD_S_OperateNotify) == 4);
static_assert(offsetof(CMD_S_OperateNotify, wResumeUser) == 0);
static_assert(offsetof(CMD_S_OperateNotify, cbActionMask) == 2);
static_assert(offsetof(CMD_S_OperateNotify, cbActionCard) == 3);

static_assert(sizeof(CMD_S_OperateResult) == 10);
static_assert(offsetof(CMD_S_OperateResult, wOperateUser) == 0);
static_assert(offsetof(CMD_S_OperateResult, cbReserved) == 2);
static_assert(offsetof(CMD_S_OperateResult, wProvideUser) == 4);
static_assert(offsetof(CMD_S_OperateResult, cbOperateCode) == 6);
static_assert(offsetof(CMD_S_OperateResult, cbOperateCard) == 7);

static_assert(sizeof(CMD_S_GameEnd) == 132);
static_assert(offsetof(CMD_S_GameEnd, dwReserved) == 0);
static_assert(offsetof(CMD_S_GameEnd, wProvideUser) == 4);
static_assert(offsetof(CMD_S_GameEnd, cbProvideCard) == 6);
static_assert(offsetof(CMD_S_GameEnd, dwChiHuKind) == 8);
static_assert(offsetof(CMD_S_GameEnd, dwChiHuRight) == 20);
static_assert(offsetof(CMD_S_GameEnd, lGameScore) == 32);
static_assert(offsetof(CMD_S_GameEnd, lReservedScore) == 44);
static_assert(offsetof(CMD_S_GameEnd, lPiaoScore) == 56);
static_assert(offsetof(CMD_S_GameEnd, cbCardCount) == 68);
static_assert(offsetof(CMD_S_GameEnd, cbCardData) == 71);
static_assert(offsetof(CMD_S_GameEnd, wLeftUser) == 114);
static_assert(offsetof(CMD_S_GameEnd, dwChiHuSubRight) == 116);
static_assert(offsetof(CMD_S_GameEnd, bMingPai) == 128);

static_assert(sizeof(CMD_S_Trustee) == 4);
static_assert(offsetof(CMD_S_Trustee, bTrustee) == 0);
static_assert(offsetof(CMD_S_Trustee, wChairID) == 2);

static_assert(sizeof(CMD_S_ListenCard) == 18);
static_assert(offsetof(CMD_S_ListenCard, wChairID) == 0);
static_assert(offsetof(CMD_S_ListenCard, cbCardCount) == 2);
static_assert(offsetof(CMD_S_ListenCard, cbCardData) == 3);

static_assert(sizeof(_CMD_WeaveItem) == 10);
static_assert(offsetof(_CMD_WeaveItem, cbWeaveKind) == 0);
static_assert(offsetof(_CMD_WeaveItem, cbCenterCard) == 1);
static_assert(offsetof(_CMD_WeaveItem, cbPublicCard) == 2);
static_assert(offsetof(_CMD_WeaveItem, wProvideUser) == 4);
static_assert(offsetof(_CMD_WeaveItem, cbCardData) == 6);
