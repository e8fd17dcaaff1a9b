#pragma once

#include <bit>
#include <cstddef>

#include "Classes/platform/PlatformCommands.h"

// The wire structures of the login-server conversation and the wire form of a user. They are
// read and written as raw bytes, so each is laid out exactly as the protocol: little-endian,
// GBK texts in fixed fields, and the alignment bytes as named members (sent as 0). The
// static_asserts below pin every size and offset.

static_assert(std::endian::native == std::endian::little, "wire structures are little-endian");

// Eleven score values of a user, in the order they travel everywhere.
struct tagUserScore {
    LONG lReserved0;
    LONG lGold;
    LONG lReserved2;
    LONG lReserved3;
    LONG lReserved4;
    LONG lReserved5;
    LONG lWinCount;
    LONG lLostCount;
    LONG lDrawCount;
    LONG lFleeCount;
    LONG lExperience;
};

// Login request.
struct CMD_GP_UserLogin {
    DWORD dwClientVersion;
    char szReserved[33];
    char szAccount[32];
    char szPassword[PASSWORD_FIELD_SIZE];
    BYTE cbClientType;
    BYTE cbAlignment;
};

// Registration request.
struct CMD_GP_UserRegister {
    WORD wFaceID;
    BYTE cbGender;
    BYTE cbAlignment1;
    DWORD dwClientVersion;
    char szReserved1[65];
    char szAccount[32];
    char szPassword[PASSWORD_FIELD_SIZE];
    char szReserved2[38];
    BYTE cbClientType;
    BYTE cbAlignment2[3];
};

// Logon accepted: the own user as the server knows it. Longer payloads carry more, unread.
struct CMD_GP_LogonSuccessPhone {
    DWORD dwUserID;
    DWORD dwUserNumber;
    WORD wFaceID;
    BYTE cbUserAttr;
    BYTE cbReserved[33];
    char szName[32];
};

// Logon refused (both servers): an error code, then a GBK text filling the rest of the payload.
struct CMD_LogonError {
    LONG lErrorCode;
};

// One room server of the server list.
struct tagGameServer {
    WORD wReserved1;
    WORD wKindID;
    WORD wServerID;
    WORD wReserved2;
    WORD wServerPort;
    BYTE cbAlignment[2];
    DWORD dwReserved;
    char szServerAddr[128];
    DWORD dwOnLineCount;
    char szServerName[32];
};

// A user as the room server announces it.
struct tagPhoneUserInfoHead {
    WORD wFaceID;
    BYTE cbAlignment1[2];
    DWORD dwUserID;
    DWORD dwUserNumber;
    char szName[32];
    BYTE cbGender;
    BYTE cbUserAttr;
    WORD wTableID;
    WORD wChairID;
    BYTE cbUserStatus;
    BYTE cbAlignment2;
    tagUserScore UserScore;
};

static_assert(sizeof(tagUserScore) == 44);
static_assert(offsetof(tagUserScore, lGold) == 4);
static_assert(offsetof(tagUserScore, lWinCount) == 24);
static_assert(offsetof(tagUserScore, lExperience) == 40);

static_assert(sizeof(CMD_GP_UserLogin) == 104);
static_assert(offsetof(CMD_GP_UserLogin, dwClientVersion) == 0);
static_assert(offsetof(CMD_GP_UserLogin, szReserved) == 4);
static_assert(offsetof(CMD_GP_UserLogin, szAccount) == 37);
static_assert(offsetof(CMD_GP_UserLogin, szPassword) == 69);
static_assert(offsetof(CMD_GP_UserLogin, cbClientType) == 102);
static_assert(offsetof(CMD_GP_UserLogin, cbAlignment) == 103);

static_assert(sizeof(CMD_GP_UserRegister) == 180);
static_assert(offsetof(CMD_GP_UserRegister, wFaceID) == 0);
static_assert(offsetof(CMD_GP_UserRegister, cbGender) == 2);
static_assert(offsetof(CMD_GP_UserRegister, dwClientVersion) == 4);
static_assert(offsetof(CMD_GP_UserRegister, szReserved1) == 8);
static_assert(offsetof(CMD_GP_UserRegister, szAccount) == 73);
static_assert(offsetof(CMD_GP_UserRegister, szPassword) == 105);
static_assert(offsetof(CMD_GP_UserRegister, szReserved2) == 138);
static_assert(offsetof(CMD_GP_UserRegister, cbClientType) == 176);
static_assert(offsetof(CMD_GP_UserRegister, cbAlignment2) == 177);

static_assert(sizeof(CMD_GP_LogonSuccessPhone) == 76);
static_assert(offsetof(CMD_GP_LogonSuccessPhone, dwUserNumber) == 4);
static_assert(offsetof(CMD_GP_LogonSuccessPhone, wFaceID) == 8);
static_assert(offsetof(CMD_GP_LogonSuccessPhone, cbUserAttr) == 10);
static_assert(offsetof(CMD_GP_LogonSuccessPhone, szName) == 44);

static_assert(sizeof(CMD_LogonError) == 4);

static_assert(sizeof(tagGameServer) == 180);
static_assert(offsetof(tagGameServer, wKindID) == 2);
static_assert(offsetof(tagGameServer, wServerID) == 4);
static_assert(offsetof(tagGameServer, wReserved2) == 6);
static_assert(offsetof(tagGameServer, wServerPort) == 8);
static_assert(offsetof(tagGameServer, dwReserved) == 12);
static_assert(offsetof(tagGameServer, szServerAddr) == 16);
static_assert(offsetof(tagGameServer, dwOnLineCount) == 144);
static_assert(offsetof(tagGameServer, szServerName) == 148);

static_assert(sizeof(tagPhoneUserInfoHead) == 96);
static_assert(offsetof(tagPhoneUserInfoHead, dwUserID) == 4);
static_assert(offsetof(tagPhoneUserInfoHead, dwUserNumber) == 8);
static_assert(offsetof(tagPhoneUserInfoHead, szName) == 12);
static_assert(offsetof(tagPhoneUserInfoHead, cbGender) == 44);
static_assert(offsetof(tagPhoneUserInfoHead, cbUserAttr) == 45);
static_assert(offsetof(tagPhoneUserInfoHead, wTableID) == 46);
static_assert(offsetof(tagPhoneUserInfoHead, wChairID) == 48);
static_assert(offsetof(tagPhoneUserInfoHead, cbUserStatus) == 50);
static_assert(offsetof(tagPhoneUserInfoHead, UserScore) == 52);
