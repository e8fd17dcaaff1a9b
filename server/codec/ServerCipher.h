#pragma once

#include <cstdint>

// The server's cipher state of one client connection. It takes the initial key out of the
// client's first packet; then it deciphers the client's direction (which the client
// enciphers with its send map) and enciphers the server's direction so that the client's
// receive half deciphers it. Both directions start from the initial key.
class ServerCipher {
  public:
    // Deciphers one packet from the client in place (wSize is its wPacketSize; the buffer has
    // 3 bytes of room after it). The first packet loses its 4 key bytes. Returns the size of
    // the deciphered packet, or 0 when it is malformed or its check byte is wrong.
    std::uint16_t DecryptClientPacket(std::uint8_t* pBuffer, std::uint16_t wSize);
    // Enciphers one packet for the client in place (wSize = 8 + payload) and returns its wire
    // size; 0 before the initial key is known or when it does not fit wBufferSize.
    std::uint16_t EncryptServerPacket(std::uint8_t* pBuffer, std::uint16_t wSize,
                                      std::uint16_t wBufferSize);

    bool hasKey() const { return m_bKeyKnown; }
    std::uint32_t getInitialKey() const { return m_dwInitialKey; }

  private:
    bool m_bKeyKnown = false;
    std::uint32_t m_dwInitialKey = 0;
    std::uint32_t m_dwRecvXorKey = 0;
    std::uint8_t m_cbRecvRound = 0;
    std::uint32_t m_dwSendXorKey = 0;
    std::uint8_t m_cbSendRound = 0;
};
