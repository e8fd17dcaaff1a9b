#pragma once

#include <cstdint>

// The two layers of the packet cipher on one packet, shared by the client and the server
// codec. A direction of a connection is a running XOR key and a byte-map round; each call
// advances them over the packet. Bytes 0-3 (tag, check byte, size) stay plain.
//
// The buffer must have room for 3 bytes after the packet: the last word is padded there.
struct CipherSteps {
    // S[(c + round) mod 256], then round += 3.
    static std::uint8_t mapSendByte(std::uint8_t c, std::uint8_t& cbRound);
    // (R[c] - round) mod 256, then round += 3.
    static std::uint8_t mapRecvByte(std::uint8_t c, std::uint8_t& cbRound);

    // Enciphers bytes 4..wSize-1 in place and writes the plain header (tag, check byte,
    // wPacketSize = wSize). wSize is at least 8.
    static void encipher(std::uint8_t* pBuffer, std::uint16_t wSize, std::uint32_t& dwKey,
                         std::uint8_t& cbRound);
    // Deciphers a packet of wSize bytes (its wPacketSize) in place; true when the check byte
    // matches. Key and round advance over the packet either way.
    static bool decipher(std::uint8_t* pBuffer, std::uint16_t wSize, std::uint32_t& dwKey,
                         std::uint8_t& cbRound);

    static std::uint16_t padding(std::uint16_t wSize) {
        return static_cast<std::uint16_t>((4 - wSize % 4) % 4);
    }
};
