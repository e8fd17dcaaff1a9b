#pragma once

#include <bit>
#include <cstddef>

#include "Classes/platform/PlazaMessages.h"

// The wire structures of the room server's logon, user, table-state and information commands.
// Laid out byte for byte as the protocol, little-endian, alignment bytes as named members; the
// static_asserts below pin every size and offset.

// Room logon by user id.
struct CMD_GR_LogonByUserID {
    DWORD dwUserID;
    char szPassword[PASSWORD_FIELD_SIZE];
    BYTE cbClientType;
    BYTE cbAlignment[2];
};

// Request for a seat; only 5 + cbPassLen bytes are sent.
struct CMD_GR_UserSitReq {
    WORD wTableID;
    WORD wChairID;
    BYTE cbPassLen;
    char szTablePass[PASSWORD_FIELD_SIZE];
};

// A user's table, chair and status changed.
struct CMD_GR_UserStatus {
    DWORD dwUserID;
    WORD wTableID;
    WORD wChairID;
    BYTE cbUserStatus;
    BYTE cbAlignment[3];
};

// A user's scores changed.
struct CMD_GR_UserScore {
    DWORD dwReserved;
    DWORD dwUserID;
    tagUserScore UserScore;
};

// A seat was refused, with the reason and whether gold was lacking.
struct CMD_GR_SitFailed {
    char szDescribe[256];
    BYTE cbLackGold;
};

// Room configuration; the two counts are only logged.
struct CMD_GR_ServerInfo {
    WORD wReserved1;
    WORD wTableCount;
    WORD wChairCount;
    BYTE cbReserved[10];
};

// State of one table.
struct tagTableStatus {
    BYTE bTableLock;
    BYTE bPlayStatus;
};

// Head of the table-state list; wTableCount tagTableStatus entries follow it.
struct CMD_GR_TableInfo {
    WORD wTableCount;
};

// State of one table changed.
struct CMD_GR_TableStatus {
    WORD wTableID;
    BYTE bTableLock;
    BYTE bPlayStatus;
};

// Users online for one game kind.
struct tagOnLineCountInfo {
    WORD wKindID;
    BYTE cbAlignment[2];
    DWORD dwOnLineCount;
};

static_assert(sizeof(CMD_GR_LogonByUserID) == 40);
static_assert(offsetof(CMD_GR_LogonByUserID, szPassword) == 4);
static_assert(offsetof(CMD_GR_LogonByUserID, cbClientType) == 37);
static_assert(offsetof(CMD_GR_LogonByUserID, cbAlignment) == 38);

static_assert(offsetof(CMD_GR_UserSitReq, wChairID) == 2);
static_assert(offsetof(CMD_GR_UserSitReq, cbPassLen) == 4);
static_assert(offsetof(CMD_GR_UserSitReq, szTablePass) == 5);

static_assert(sizeof(CMD_GR_UserStatus) == 12);
static_assert(offsetof(CMD_GR_UserStatus, wTableID) == 4);
static_assert(offsetof(CMD_GR_UserStatus, wChairID) == 6);
static_assert(offsetof(CMD_GR_UserStatus, cbUserStatus) == 8);

static_assert(sizeof(CMD_GR_UserScore) == 52);
static_assert(offsetof(CMD_GR_UserScore, dwUserID) == 4);
static_assert(offsetof(CMD_GR_UserScore, UserScore) == 8);

static_assert(sizeof(CMD_GR_SitFailed) == 257);
static_assert(offsetof(CMD_GR_SitFailed, cbLackGold) == 256);

static_assert(sizeof(CMD_GR_ServerInfo) == 16);
static_assert(offsetof(CMD_GR_ServerInfo, wTableCount) == 2);
static_assert(offsetof(CMD_GR_ServerInfo, wChairCount) == 4);

static_assert(sizeof(tagTableStatus) == 2);
static_assert(offsetof(tagTableStatus, bPlayStatus) == 1);
static_assert(sizeof(CMD_GR_TableInfo) == 2);

static_assert(sizeof(CMD_GR_TableStatus) == 4);
static_assert(offsetof(CMD_GR_TableStatus, bTableLock) == 2);
static_assert(offsetof(CMD_GR_TableStatus, bPlayStatus) == 3);

static_assert(sizeof(tagOnLineCountInfo) == 8);
static_assert(offsetof(tagOnLineCountInfo, dwOnLineCount) == 4);
