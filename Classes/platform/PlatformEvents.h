#pragma once

#include "Classes/net/SocketDataWrapper.h"

// Names of the notifications the platform clients post on tw::NotificationCenter::shared().
// EVENT_SERVER_ERROR (a TextObject) comes from the packet layer and from a logon refusal.

// Login server.
inline constexpr const char* EVENT_SERVER_SUCCESS = "EVENT_SERVER_SUCCESS";  // no object
inline constexpr const char* EVENT_LIST_FINISH = "EVENT_LIST_FINISH";        // GameServerList

// Room server: logon, users, tables, messages.
inline constexpr const char* EVENT_LOGON_ERROR = "EVENT_LOGON_ERROR";    // TextObject
inline constexpr const char* EVENT_USER_COME = "EVENT_USER_COME";        // GlobalUserData
inline constexpr const char* EVENT_USER_STATUS = "EVENT_USER_STATUS";    // GlobalUserData
inline constexpr const char* EVENT_USER_SCORE = "EVENT_USER_SCORE";      // GlobalUserData
inline constexpr const char* EVENT_SIT_FAILED = "EVENT_SIT_FAILED";      // GameSitFailed
inline constexpr const char* EVENT_USER_CHAT = "EVENT_USER_CHAT";        // GameUserChat
inline constexpr const char* EVENT_TABLE_INFO = "EVENT_TABLE_INFO";      // TableStatusList
inline constexpr const char* EVENT_TABLE_STATUS = "EVENT_TABLE_STATUS";  // TableStatusInfo
inline constexpr const char* EVENT_ROOM_SYSTEM_MESSAGE = "EVENT_ROOM_SYSTEM_MESSAGE";
inline constexpr const char* EVENT_SERVER_ONLINECOUNT = "EVENT_SERVER_ONLINECOUNT";

// Table frame and the game.
inline constexpr const char* EVENT_GAME_SCENE = "EVENT_GAME_SCENE";  // GameStatusFree
inline constexpr const char* EVENT_GAME_PLAY = "EVENT_GAME_PLAY";    // GameStatusPlay
inline constexpr const char* EVENT_GAME_START = "EVENT_GAME_START";
inline constexpr const char* EVENT_OUT_CARD = "EVENT_OUT_CARD";
inline constexpr const char* EVENT_SEND_CARD = "EVENT_SEND_CARD";
inline constexpr const char* EVENT_OPERATE_NOTIFY = "EVENT_OPERATE_NOTIFY";
inline constexpr const char* EVENT_OPERATE_RESULT = "EVENT_OPERATE_RESULT";
inline constexpr const char* EVENT_GAME_END = "EVENT_GAME_END";
inline constexpr const char* EVENT_GAME_TRUSTEE = "EVENT_GAME_TRUSTEE";
inline constexpr const char* EVENT_LISTEN_CARD = "EVENT_LISTEN_CARD";
inline constexpr const char* EVENT_UPDATE_CARD = "EVENT_UPDATE_CARD";
