#pragma once

#include <cstdint>
#include <functional>
#include <utility>

// The client's cipher state of one connection and its operations. The first packet sent
// takes an initial key from the key source, carries it in the clear at bytes 8-11 and starts
// both directions from it; from then on the send and receive halves run independently. The
// key source is given by the owner (a strong random key in the game, a fixed one in tests).
// Used on the main thread only.
class PacketCipher {
  public:
    using KeySource = std::function<std::uint32_t()>;

    explicit PacketCipher(KeySource makeInitialKey) : m_makeInitialKey(std::move(makeInitialKey)) {}

    void setKeySource(KeySource makeInitialKey) { m_makeInitialKey = std::move(makeInitialKey); }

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

    // Counted by the receive path before a packet is deciphered.
    void countReceivedPacket() { ++m_dwRecvPacketCount; }

    std::uint32_t getSendXorKey() const { return m_dwSendXorKey; }
    std::uint32_t getRecvXorKey() const { return m_dwRecvXorKey; }
    std::uint8_t getSendRound() const { return m_cbSendRound; }
    std::uint8_t getRecvRound() const { return m_cbRecvRound; }
    std::uint32_t getSendPacketCount() const { return m_dwSendPacketCount; }
    std::uint32_t getRecvPacketCount() const { return m_dwRecvPacketCount; }

  private:
    KeySource m_makeInitialKey;
    std::uint32_t m_dwSendXorKey = 0;
    std::uint32_t m_dwRecvXorKey = 0;
    std::uint8_t m_cbSendRound = 0;
    std::uint8_t m_cbRecvRound = 0;
    std::uint32_t m_dwSendPacketCount = 0;
    std::uint32_t m_dwRecvPacketCount = 0;
};
