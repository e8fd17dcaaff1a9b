/*
 * Enciphers and deciphers one packet in place, leaving the four head bytes out of both
 * transformations. Sending maps the bytes, writes the head, then XORs whole words; receiving
 * undoes the XOR first and the mapping second. The key and the round are passed by reference and
 * left advanced, so both ends must handle packets in the same order.
 */
#include "Classes/wire/CipherSteps.h"

#include <cstring>

#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/CipherTables.h"
#include "Classes/wire/PacketHead.h"

std::uint8_t CipherSteps::mapSendByte(std::uint8_t c, std::uint8_t& cbRound) {
    std::uint8_t mapped = CipherTables::SendByteMap[static_cast<std::uint8_t>(c + cbRound)];
    // The round wraps at 256: 250 becomes 253, then 0.
    cbRound = static_cast<std::uint8_t>(cbRound + 3);
    return mapped;
}

std::uint8_t CipherSteps::mapRecvByte(std::uint8_t c, std::uint8_t& cbRound) {
    std::uint8_t mapped = static_cast<std::uint8_t>(CipherTables::RecvByteMap[c] - cbRound);
    cbRound = static_cast<std::uint8_t>(cbRound + 3);
    return mapped;
}

void CipherSteps::encipher(std::uint8_t* pBuffer, std::uint16_t wSize, std::uint32_t& dwKey,
                           std::uint8_t& cbRound) {
    const std::uint16_t wPad = padding(wSize);
    // The buffer needs wPad writable bytes beyond wSize.
    std::memset(pBuffer + wSize, 0, wPad);

    std::uint8_t cbSum = 0;
    for (std::uint16_t i = 4; i < wSize; ++i) {
        cbSum = static_cast<std::uint8_t>(cbSum + pBuffer[i]);
        pBuffer[i] = mapSendByte(pBuffer[i], cbRound);
    }
    pBuffer[0] = SOCKET_PACKET_TAG;
    // The negated sum makes check byte and plain bytes add up to 0 modulo 256: a sum of 0x30
    // stores 0xD0.
    pBuffer[1] = static_cast<std::uint8_t>(-cbSum);
    ByteOrder::store16(pBuffer + 2, wSize);

    const std::uint32_t dwEnd = static_cast<std::uint32_t>(wSize) + wPad;
    for (std::uint32_t i = 4; i < dwEnd; i += 4) {
        std::uint32_t dwWord = ByteOrder::load32(pBuffer + i) ^ dwKey;
        ByteOrder::store32(pBuffer + i, dwWord);
        // The next key comes from the enciphered word, which the receiver also has.
        dwKey = CipherTables::rollKey(dwWord);
    }
}

bool CipherSteps::decipher(std::uint8_t* pBuffer, std::uint16_t wSize, std::uint32_t& dwKey,
                           std::uint8_t& cbRound) {
    const std::uint16_t wPad = padding(wSize);
    std::memset(pBuffer + wSize, 0, wPad);

    const std::uint32_t dwEnd = static_cast<std::uint32_t>(wSize) + wPad;
    for (std::uint32_t i = 4; i < dwEnd; i += 4) {
        // With wPad 1 only byte 3 is restored, from key bits 24 to 31.
        if (i + 4 == dwEnd && wPad != 0) {
            // The sender's zero padding came out as the key's top bytes; restore them so the
            // next key rolls from the same ciphertext word the sender produced.
            for (std::uint16_t j = 4 - wPad; j < 4; ++j)
                pBuffer[i + j] = static_cast<std::uint8_t>(dwKey >> (8 * j));
        }
        std::uint32_t dwWord = ByteOrder::load32(pBuffer + i);
        std::uint32_t dwNext = CipherTables::rollKey(dwWord);
        ByteOrder::store32(pBuffer + i, dwWord ^ dwKey);
        dwKey = dwNext;
    }

    std::uint8_t cbSum = pBuffer[1];
    for (std::uint16_t i = 4; i < wSize; ++i) {
        pBuffer[i] = mapRecvByte(pBuffer[i], cbRound);
        cbSum = static_cast<std::uint8_t>(cbSum + pBuffer[i]);
    }
    // On a mismatch the buffer, key and round have already changed.
    return cbSum == 0;
}
