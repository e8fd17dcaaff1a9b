#pragma once

#include <array>
#include <cstdint>

// The client's cipher state of one connection and its operations. The first packet sent
// makes a random initial key, carries it in the clear at bytes 8-11 and starts both
// directions from it; from then on the send and receive halves run independently. Used on
// the main thread only.
class PacketCipher {
  public:
    // A GUID made of 16 strong random bytes.
    struct Guid {
        std::uint32_t Data1;
        std::uint16_t Data2;
        std::uint16_t Data3;
        std::uint8_t Data4[8];
    };

    // Back to a fresh connection: both keys, rounds and packet counts 0.
    void resetKeys();

    // Enciphers the packet in place (command at bytes 4-7, payload from byte 8, wSize = 8 +
    // payload) and returns its size on the wire; 0 when wSize is below 8 or the packet, its
    // initial key and padding do not fit wBufferSize (nothing is changed then).
    std::uint16_t EncryptBuffer(std::uint8_t* pBuffer, std::uint16_t wSize,
                                std::uint16_t wBufferSize);
    // Deciphers a received packet in place (wSize is its wPacketSize, 8 to SOCKET_PACKET; the
    // buffer has 3 bytes of room after it) and returns wSize, or 0 when the check byte is wrong
    // or the size is out of range.
    std::uint16_t CrevasseBuffer(std::uint8_t* pBuffer, std::uint16_t wSize);

    std::uint8_t MapSendByte(std::uint8_t c);
    std::uint8_t MapRecvByte(std::uint8_t c);
    static std::uint16_t SeedRandMap(std::uint16_t wSeed);
    // Milliseconds of the wall clock, wrapping at 32 bits.
    static std::uint32_t getTickCount();
    static Guid CreateGuid();

    // Counted by the receive path before a packet is deciphered.
    void countReceivedPacket() { ++m_dwRecvPacketCount; }

    std::uint32_t getSendXorKey() const { return m_dwSendXorKey; }
    std::uint32_t getRecvXorKey() const { return m_dwRecvXorKey; }
    std::uint8_t getSendRound() const { return m_cbSendRound; }
    std::uint8_t getRecvRound() const { return m_cbRecvRound; }
    std::uint32_t getSendPacketCount() const { return m_dwSendPacketCount; }
    std::uint32_t getRecvPacketCount() const { return m_dwRecvPacketCount; }

  private:
    std::uint32_t makeInitialKey() const;

    std::uint32_t m_dwSendXorKey = 0;
    std::uint32_t m_dwRecvXorKey = 0;
    std::uint8_t m_cbSendRound = 0;
    std::uint8_t m_cbRecvRound = 0;
    std::uint32_t m_dwSendPacketCount = 0;
    std::uint32_t m_dwRecvPacketCount = 0;
};

static_assert(sizeof(PacketCipher::Guid) == 16);
