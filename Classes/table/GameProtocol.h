#pragma once

#include <cstdint>

// Numbers of the table game's own sub-protocol: the main command it travels under, the
// messages the table sends to a seat and the commands a seat sends to the table, plus the
// chair constants both sides share. The room server and the offline table use the same ids.

constexpr std::uint16_t GAME_PLAYER = 3;
constexpr std::uint16_t INVALID_CHAIR = 0xFFFF;

constexpr std::uint16_t MDM_GF_GAME = 100;

// Table to seat.
constexpr std::uint16_t SUB_S_GAME_START = 100;
constexpr std::uint16_t SUB_S_OUT_CARD = 101;
constexpr std::uint16_t SUB_S_SEND_CARD = 102;
constexpr std::uint16_t SUB_S_OPERATE_NOTIFY = 104;
constexpr std::uint16_t SUB_S_OPERATE_RESULT = 105;
constexpr std::uint16_t SUB_S_GAME_END = 106;
constexpr std::uint16_t SUB_S_TRUSTEE = 107;
constexpr std::uint16_t SUB_S_LISTEN_CARD = 109;
constexpr std::uint16_t SUB_S_UPDATE_CARD = 110;

// Seat to table.
constexpr std::uint16_t SUB_C_OUT_CARD = 1;
constexpr std::uint16_t SUB_C_OPERATE_CARD = 3;
constexpr std::uint16_t SUB_C_TRUSTEE = 4;
constexpr std::uint16_t SUB_C_LISTEN_CARD = 6;
constexpr std::uint16_t SUB_C_KOU_CARD = 7;
constexpr std::uint16_t SUB_C_PIAO_CARD = 10;
