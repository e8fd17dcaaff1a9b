/*
 * Keeps one connection's keys and rounds in step with its packets and leaves the byte work to
 * CipherSteps. EncryptBuffer and CrevasseBuffer each advance their own direction, but the first
 * EncryptBuffer after resetKeys also sets the receive key, so it must come before any packet is
 * deciphered.
 */
#include "Classes/wire/PacketCipher.h"

#include <cstring>

#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/CipherSteps.h"
#include "Classes/wire/CipherTables.h"
#include "Classes/wire/PacketFraming.h"
#include "Classes/wire/PacketHead.h"

void PacketCipher::resetKeys() {
    m_dwSendXorKey = 0;
    m_dwRecvXorKey = 0;
    m_cbSendRound = 0;
    m_cbRecvRound = 0;
    m_dwSendPacketCount = 0;
    m_dwRecvPacketCount = 0;
}

std::uint8_t PacketCipher::MapSendByte(std::uint8_t c) {
    return CipherSteps::mapSendByte(c, m_cbSendRound);
}

std::uint8_t PacketCipher::MapRecvByte(std::uint8_t c) {
    return CipherSteps::mapRecvByte(c, m_cbRecvRound);
}

std::uint16_t PacketCipher::SeedRandMap(std::uint16_t wSeed) {
    return CipherTables::seedRandMap(wSeed);
}

std::uint16_t PacketCipher::EncryptBuffer(std::uint8_t* pBuffer, std::uint16_t wSize,
                                          std::uint16_t wBufferSize) {
    const bool bFirst = m_dwSendPacketCount == 0;
    const std::uint32_t dwPad = CipherSteps::padding(wSize);
    // A first packet needs 4 bytes for the key, which also covers the up to 3 of padding: 13 bytes
    // need 17 then, 16 later.
    const std::uint32_t dwNeeded = wSize + (bFirst ? SOCKET_KEY_SIZE : dwPad);
    if (pBuffer == nullptr || wSize < SOCKET_HEAD_SIZE || dwNeeded > wBufferSize ||
        wSize + dwPad > wBufferSize)
        return 0;

    if (bFirst) {
        std::uint32_t dwInitialKey = m_makeInitialKey();
        m_dwSendXorKey = dwInitialKey;
        m_dwRecvXorKey = dwInitialKey;
    }
    // Working on a copy leaves the initial key in m_dwSendXorKey until it is stored at byte 8
    // below.
    std::uint32_t dwKey = m_dwSendXorKey;
    CipherSteps::encipher(pBuffer, wSize, dwKey, m_cbSendRound);

    if (bFirst) {
        // The key goes in after enciphering, so neither cipher nor check byte covers it; only the
        // size is rewritten.
        std::memmove(pBuffer + 8 + SOCKET_KEY_SIZE, pBuffer + 8, wSize - 8u);
        ByteOrder::store32(pBuffer + 8, m_dwSendXorKey);
        wSize = static_cast<std::uint16_t>(wSize + SOCKET_KEY_SIZE);
        ByteOrder::store16(pBuffer + 2, wSize);
    }
    ++m_dwSendPacketCount;
    m_dwSendXorKey = dwKey;
    return wSize;
}

std::uint16_t PacketCipher::CrevasseBuffer(std::uint8_t* pBuffer, std::uint16_t wSize) {
    // An impossible size is refused before the key and round move.
    if (pBuffer == nullptr || !PacketFraming::isPacketSize(wSize)) return 0;
    return CipherSteps::decipher(pBuffer, wSize, m_dwRecvXorKey, m_cbRecvRound) ? wSize : 0;
}
