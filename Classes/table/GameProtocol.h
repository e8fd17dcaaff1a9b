#pragma once

#include "Classes/rules/RuleConstants.h"
#include "Classes/rules/RuleTypes.h"

// Numbers of the table game's own sub-protocol: the main command it travels under, the
// messages the table sends to a seat and the commands a seat sends to the table, plus the
// chair constants (GAME_PLAYER, INVALID_CHAIR, from the rules) both sides share. The room
// server and the offline table use the same ids.

constexpr WORD MDM_GF_GAME = 100;

// Table to seat.
constexpr WORD SUB_S_GAME_START = 100;
constexpr WORD SUB_S_OUT_CARD = 101;
constexpr WORD SUB_S_SEND_CARD = 102;
constexpr WORD SUB_S_OPERATE_NOTIFY = 104;
constexpr WORD SUB_S_OPERATE_RESULT = 105;
constexpr WORD SUB_S_GAME_END = 106;
constexpr WORD SUB_S_TRUSTEE = 107;
constexpr WORD SUB_S_LISTEN_CARD = 109;
constexpr WORD SUB_S_UPDATE_CARD = 110;

// Seat to table.
constexpr WORD SUB_C_OUT_CARD = 1;
constexpr WORD SUB_C_OPERATE_CARD = 3;
constexpr WORD SUB_C_TRUSTEE = 4;
constexpr WORD SUB_C_LISTEN_CARD = 6;
constexpr WORD SUB_C_KOU_CARD = 7;
constexpr WORD SUB_C_PIAO_CARD = 10;
