#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Classes/wire/PacketHead.h"
#include "server/codec/ServerCipher.h"

// The server end of the packet format, without sockets: feed it the bytes a client sent, in
// any chunking, and it returns the deciphered packets; give it a command and payload and it
// returns the enciphered bytes to write. Sizes are checked before any field is read. A
// stream that breaks the format (wrong tag, size out of range, wrong check byte) marks the
// codec broken: the server should drop that connection.
class ServerPacketCodec {
  public:
    struct Packet {
        CMD_Command Command;
        std::vector<std::uint8_t> Payload;
    };

    // Appends the complete packets in the bytes to `packets`; false once the stream is broken
    // (packets completed before the fault are still appended).
    bool feed(const void* pData, std::size_t nLength, std::vector<Packet>& packets);
    // The bytes of one packet for the client; empty before the client's first packet or when
    // wDataSize exceeds what one packet can carry.
    std::vector<std::uint8_t> encode(std::uint16_t wMainCmdID, std::uint16_t wSubCmdID,
                                     const void* pData = nullptr, std::uint16_t wDataSize = 0);

    bool isBroken() const { return m_bBroken; }
    bool hasKey() const { return m_Cipher.hasKey(); }
    std::uint32_t getInitialKey() const { return m_Cipher.getInitialKey(); }
    // Bytes held of a packet not yet complete.
    std::size_t pendingBytes() const { return m_Pending.size(); }

  private:
    bool takePacket(std::size_t& offset, std::vector<Packet>& packets);

    ServerCipher m_Cipher;
    std::vector<std::uint8_t> m_Pending;
    bool m_bBroken = false;
};
