#pragma once

#include <cstdint>

#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/PacketHead.h"

// The framing checks both ends apply to a received byte stream before any deciphering: the
// size a header announces and whether its plain part can start a packet at all. A stream that
// fails them is out of step and cannot be resynchronised.
struct PacketFraming {
    // Whether a packet (header included) may have this many bytes.
    static constexpr bool isPacketSize(std::uint32_t dwSize) {
        return dwSize >= SOCKET_HEAD_SIZE && dwSize <= SOCKET_PACKET;
    }
    // The wPacketSize of the plain header part at pHead (sizeof(CMD_Info) bytes readable).
    static std::uint16_t announcedSize(const std::uint8_t* pHead) {
        return ByteOrder::load16(pHead + 2);
    }
    // Whether the plain header part at pHead has the packet tag and a possible size.
    static bool isPacketHead(const std::uint8_t* pHead) {
        return pHead[0] == SOCKET_PACKET_TAG && isPacketSize(announcedSize(pHead));
    }
};
