#pragma once

#include "Classes/rules/RuleTypes.h"

// Command ids of the login server and the room server. Main ids 1 and 2 mean different things
// on the two servers; main 0 (keep-alive) and the game's own main 100 are defined by the
// packet layer and the table game.

// Login server.
constexpr WORD MDM_GP_LOGON = 1;
constexpr WORD SUB_GP_USER_LOGIN = 1;
constexpr WORD SUB_GP_USER_REGISTER = 3;
constexpr WORD SUB_GP_LOGON_SUCCESS = 100;
constexpr WORD SUB_GP_LOGON_ERROR = 101;
constexpr WORD SUB_GP_LOGON_FINISH = 102;

constexpr WORD MDM_GP_SERVER_LIST = 2;
constexpr WORD SUB_GP_LIST_SERVER = 103;
constexpr WORD SUB_GP_LIST_FINISH = 104;

// Main 3 of the login server: accepted and ignored.
constexpr WORD MDM_GP_IGNORED = 3;

// Room server: logon.
constexpr WORD MDM_GR_LOGON = 1;
constexpr WORD SUB_GR_LOGON_USERID = 2;
constexpr WORD SUB_GR_LOGON_SUCCESS = 100;
constexpr WORD SUB_GR_LOGON_ERROR = 101;
constexpr WORD SUB_GR_LOGON_FINISH = 102;

// Room server: users.
constexpr WORD MDM_GR_USER = 2;
constexpr WORD SUB_GR_USER_SIT_REQ = 1;
constexpr WORD SUB_GR_USER_STANDUP_REQ = 3;
constexpr WORD SUB_GR_USER_LEFT_GAME_REQ = 4;
constexpr WORD SUB_GR_USER_POOR = 5;
constexpr WORD SUB_GR_USER_COME = 100;
constexpr WORD SUB_GR_USER_STATUS = 101;
constexpr WORD SUB_GR_USER_SCORE = 102;
// Subs 103, 104 and 105 all report a refused seat.
constexpr WORD SUB_GR_SIT_FAILED = 103;
constexpr WORD SUB_GR_SIT_FAILED_2 = 104;
constexpr WORD SUB_GR_SIT_FAILED_3 = 105;
constexpr WORD SUB_GR_USER_CHAT = 200;

// Room server: configuration, table states, system messages, online counts.
constexpr WORD MDM_GR_INFO = 3;
constexpr WORD SUB_GR_SERVER_INFO = 100;
constexpr WORD SUB_GR_CONFIG_FINISH = 104;

constexpr WORD MDM_GR_STATUS = 4;
constexpr WORD SUB_GR_TABLE_INFO = 100;
constexpr WORD SUB_GR_TABLE_STATUS = 101;

constexpr WORD MDM_GR_SYSTEM = 10;
constexpr WORD SUB_GR_MESSAGE = 100;

constexpr WORD MDM_GR_SERVER_INFO = 11;
constexpr WORD SUB_GR_ONLINE_COUNT = 100;

// Room server: the table frame.
constexpr WORD MDM_GF_FRAME = 101;
constexpr WORD SUB_GF_ENTER_TABLE = 1;
constexpr WORD SUB_GF_USER_READY = 2;
constexpr WORD SUB_GF_OPTION = 100;
constexpr WORD SUB_GF_SCENE = 101;
constexpr WORD SUB_GF_USER_CHAT = 200;
constexpr WORD SUB_GF_MESSAGE = 300;

// Room server mains accepted and ignored.
constexpr WORD MDM_GR_IGNORED_1 = 102;
constexpr WORD MDM_GR_IGNORED_2 = 200;

// Game status of a table, from CMD_GF_Option.
constexpr BYTE GAME_STATUS_FREE = 0;
constexpr BYTE GAME_STATUS_PLAY = 101;

// Values the client puts in every logon request.
constexpr DWORD PLATFORM_CLIENT_VERSION = 0x00010001;
constexpr BYTE PLATFORM_CLIENT_TYPE = 0x66;

// No table or no chair.
constexpr WORD INVALID_TABLE = 0xFFFF;

// Length of a password digest: 32 hex digits; its wire field adds the NUL.
constexpr int PASSWORD_DIGEST_LENGTH = 32;
constexpr int PASSWORD_FIELD_SIZE = PASSWORD_DIGEST_LENGTH + 1;
