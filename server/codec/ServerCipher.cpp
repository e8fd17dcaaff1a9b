/*
 * Keeps a separate running key and round for each direction of a connection, both keys seeded from
 * the first client packet; until that packet arrives, nothing can be enciphered.
 */
#include "server/codec/ServerCipher.h"

#include <cstring>

#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/CipherSteps.h"
#include "Classes/wire/PacketFraming.h"
#include "Classes/wire/PacketHead.h"

std::uint16_t ServerCipher::DecryptClientPacket(std::uint8_t* pBuffer, std::uint16_t wSize) {
    if (pBuffer == nullptr || !PacketFraming::isPacketSize(wSize)) return 0;
    if (!m_bKeyKnown) {
        if (wSize < SOCKET_HEAD_SIZE + SOCKET_KEY_SIZE) return 0;
        m_dwInitialKey = ByteOrder::load32(pBuffer + 8);
        // Closes the gap left by the key: in a 20-byte packet, bytes 12 to 19 move to 8 to 15 and
        // the size becomes 16. The ranges can overlap, hence memmove.
        std::memmove(pBuffer + 8, pBuffer + 8 + SOCKET_KEY_SIZE, wSize - 12u);
        wSize = static_cast<std::uint16_t>(wSize - SOCKET_KEY_SIZE);
        ByteOrder::store16(pBuffer + 2, wSize);
        m_dwRecvXorKey = m_dwInitialKey;
        m_dwSendXorKey = m_dwInitialKey;
        m_bKeyKnown = true;
    }
    return CipherSteps::decipher(pBuffer, wSize, m_dwRecvXorKey, m_cbRecvRound) ? wSize : 0;
}

std::uint16_t ServerCipher::EncryptServerPacket(std::uint8_t* pBuffer, std::uint16_t wSize,
                                                std::uint16_t wBufferSize) {
    // The buffer must also hold the padding, though the returned size leaves it out.
    if (!m_bKeyKnown || pBuffer == nullptr || !PacketFraming::isPacketSize(wSize) ||
        wSize + CipherSteps::padding(wSize) > wBufferSize)
        return 0;
    CipherSteps::encipher(pBuffer, wSize, m_dwSendXorKey, m_cbSendRound);
    return wSize;
}
