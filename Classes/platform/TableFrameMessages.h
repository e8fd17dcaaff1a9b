#pragma once

#include <bit>
#include <cstddef>

#include "Classes/platform/PlazaMessages.h"
#include "Classes/table/GameMessages.h"

// The wire structures of the table frame (main MDM_GF_FRAME) and of the chat and text
// messages both the room and the table frame carry. Laid out byte for byte as the protocol,
// little-endian, alignment bytes as named members; the static_asserts pin sizes and offsets.

// Chat between users; received chats carry 16 + wChatLength bytes, sent ones all 144.
struct CMD_GF_UserChat {
    WORD wChatLength;
    BYTE cbAlignment[2];
    DWORD dwReserved;
    DWORD dwSendUserID;
    DWORD dwTargetUserID;
    char szChatMessage[128];
};

// Head size of a chat: the message text follows it.
constexpr std::size_t CHAT_HEAD_SIZE = offsetof(CMD_GF_UserChat, szChatMessage);

// Bits of CMD_GF_Message::wMessageType.
constexpr WORD SMT_INFO = 0x0001;
constexpr WORD SMT_EJECT = 0x0002;
constexpr WORD SMT_CLOSE_GAME = 0x1000;
constexpr WORD SMT_CANCEL = 0x2000;
constexpr WORD SMT_CLOSE_ROOM = 0x4000;

// A system or table message: 4 + wMessageLength bytes on the wire.
struct CMD_GF_Message {
    WORD wMessageType;
    WORD wMessageLength;
    char szContent[1024];
};

constexpr std::size_t MESSAGE_HEAD_SIZE = offsetof(CMD_GF_Message, szContent);

// Which scene structure the next SUB_GF_SCENE carries.
struct CMD_GF_Option {
    BYTE cbGameStatus;
    BYTE cbLookonFlag;
};

// Scene of an idle table.
struct CMD_S_StatusFree {
    DWORD dwReserved;
    WORD wReserved1;
    BYTE bTrustee[GAME_PLAYER];
    BYTE cbReserved;
    BYTE cbPiaoEnabled;
    BYTE cbAlignment;
    LONG lReservedData[5][GAME_PLAYER];
};

// Most discards a chair can hold in the scene of a running hand.
constexpr int STATUS_DISCARD_COUNT = 60;

// Scene of a running hand, for a seat that enters or comes back.
struct CMD_S_StatusPlay {
    DWORD dwReserved;
    WORD wBankerUser;
    WORD wCurrentUser;
    BYTE cbActionCard;
    BYTE cbActionMask;
    BYTE cbLeftCardCount;
    BYTE bTrustee[GAME_PLAYER];
    BYTE cbReserved;
    BYTE cbPiaoEnabled;
    WORD wOutCardUser;
    BYTE cbOutCardData;
    BYTE cbDiscardCount[GAME_PLAYER];
    BYTE cbDiscardCard[GAME_PLAYER][STATUS_DISCARD_COUNT];
    BYTE cbCardCount;
    BYTE cbCardData[MAX_COUNT];
    BYTE cbSendCardData;
    BYTE cbWeaveCount[GAME_PLAYER];
    BYTE cbReserved2;
    _CMD_WeaveItem WeaveItemArray[GAME_PLAYER][MAX_WEAVE];
    BYTE cbReserved3[10];
    BYTE cbMingFlag[GAME_PLAYER];
    BYTE cbMingCardCount[GAME_PLAYER];
    BYTE cbMingCardData[GAME_PLAYER][MAX_COUNT];
    LONG lReservedData[5][GAME_PLAYER];
};

static_assert(sizeof(CMD_GF_UserChat) == 144);
static_assert(offsetof(CMD_GF_UserChat, dwReserved) == 4);
static_assert(offsetof(CMD_GF_UserChat, dwSendUserID) == 8);
static_assert(offsetof(CMD_GF_UserChat, dwTargetUserID) == 12);
static_assert(CHAT_HEAD_SIZE == 16);

static_assert(sizeof(CMD_GF_Message) == 1028);
static_assert(offsetof(CMD_GF_Message, wMessageLength) == 2);
static_assert(MESSAGE_HEAD_SIZE == 4);

static_assert(sizeof(CMD_GF_Option) == 2);
static_assert(offsetof(CMD_GF_Option, cbLookonFlag) == 1);

static_assert(sizeof(CMD_S_StatusFree) == 72);
static_assert(offsetof(CMD_S_StatusFree, wReserved1) == 4);
static_assert(offsetof(CMD_S_StatusFree, bTrustee) == 6);
static_assert(offsetof(CMD_S_StatusFree, cbReserved) == 9);
static_assert(offsetof(CMD_S_StatusFree, cbPiaoEnabled) == 10);
static_assert(offsetof(CMD_S_StatusFree, lReservedData) == 12);

static_assert(sizeof(CMD_S_StatusPlay) == 460);
static_assert(offsetof(CMD_S_StatusPlay, wBankerUser) == 4);
static_assert(offsetof(CMD_S_StatusPlay, wCurrentUser) == 6);
static_assert(offsetof(CMD_S_StatusPlay, cbActionCard) == 8);
static_assert(offsetof(CMD_S_StatusPlay, cbActionMask) == 9);
static_assert(offsetof(CMD_S_StatusPlay, cbLeftCardCount) == 10);
static_assert(offsetof(CMD_S_StatusPlay, bTrustee) == 11);
static_assert(offsetof(CMD_S_StatusPlay, cbReserved) == 14);
static_assert(offsetof(CMD_S_StatusPlay, cbPiaoEnabled) == 15);
static_assert(offsetof(CMD_S_StatusPlay, wOutCardUser) == 16);
static_assert(offsetof(CMD_S_StatusPlay, cbOutCardData) == 18);
static_assert(offsetof(CMD_S_StatusPlay, cbDiscardCount) == 19);
static_assert(offsetof(CMD_S_StatusPlay, cbDiscardCard) == 22);
static_assert(offsetof(CMD_S_StatusPlay, cbCardCount) == 202);
static_assert(offsetof(CMD_S_StatusPlay, cbCardData) == 203);
static_assert(offsetof(CMD_S_StatusPlay, cbSendCardData) == 217);
static_assert(offsetof(CMD_S_StatusPlay, cbWeaveCount) == 218);
static_assert(offsetof(CMD_S_StatusPlay, cbReserved2) == 221);
static_assert(offsetof(CMD_S_StatusPlay, WeaveItemArray) == 222);
static_assert(offsetof(CMD_S_StatusPlay, cbReserved3) == 342);
static_assert(offsetof(CMD_S_StatusPlay, cbMingFlag) == 352);
static_assert(offsetof(CMD_S_StatusPlay, cbMingCardCount) == 355);
static_assert(offsetof(CMD_S_StatusPlay, cbMingCardData) == 358);
static_assert(offsetof(CMD_S_StatusPlay, lReservedData) == 400);
