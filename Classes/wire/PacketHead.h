#pragma once

#include <cstddef>
#include <cstdint>

// The packet header of the platform protocol and its size limits. Every packet between a
// client and the login or room servers starts with these 8 bytes, little-endian: a plain
// part (tag, check byte, total size) and the enciphered command pair.

// Size of the buffer a packet is built in, and of one received chunk.
inline constexpr std::uint16_t SOCKET_BUFFER = 8192;
// Largest packet a receiver accepts (0x1FF8), header included.
inline constexpr std::uint16_t SOCKET_PACKET = 8184;
// Value of cbPacketTag in every packet.
inline constexpr std::uint8_t SOCKET_PACKET_TAG = 0x66;
// Extra bytes the first client packet of a connection carries: the initial key, in the clear.
inline constexpr std::uint16_t SOCKET_KEY_SIZE = 4;

// Link commands: main command 0 is never dispatched to a response handler.
inline constexpr std::uint16_t MDM_KEEPALIVE = 0;
inline constexpr std::uint16_t SUB_KEEPALIVE = 1;

// The plain part of the header: tag, check byte over the payload part, whole packet size.
struct CMD_Info {
    std::uint8_t cbPacketTag;
    std::uint8_t cbCheckSum;
    std::uint16_t wPacketSize;
};

// The command pair of a packet, passed by value to response handlers.
struct CMD_Command {
    std::uint16_t wMainCmdID;
    std::uint16_t wSubCmdID;
};

// The whole 8-byte header; bytes 4-7 (the command) are enciphered on the wire.
struct CMD_Head {
    CMD_Info CmdInfo;
    CMD_Command CommandInfo;
};

static_assert(sizeof(CMD_Info) == 4);
static_assert(offsetof(CMD_Info, cbPacketTag) == 0);
static_assert(offsetof(CMD_Info, cbCheckSum) == 1);
static_assert(offsetof(CMD_Info, wPacketSize) == 2);
static_assert(sizeof(CMD_Command) == 4);
static_assert(offsetof(CMD_Command, wMainCmdID) == 0);
static_assert(offsetof(CMD_Command, wSubCmdID) == 2);
static_assert(sizeof(CMD_Head) == 8);
static_assert(offsetof(CMD_Head, CmdInfo) == 0);
static_assert(offsetof(CMD_Head, CommandInfo) == 4);

// Size of the header that precedes every payload.
inline constexpr std::uint16_t SOCKET_HEAD_SIZE = sizeof(CMD_Head);
// Largest payload SendData accepts: even a first packet, with its initial key, stays within
// the size a receiver accepts.
inline constexpr std::uint16_t SOCKET_MAX_PAYLOAD =
    SOCKET_PACKET - SOCKET_HEAD_SIZE - SOCKET_KEY_SIZE;
