/*
 * Turns a client's byte stream into packets and commands into wire bytes. feed appends to
 * m_Pending and calls takePacket until it lacks a full packet or meets a fault; both directions
 * share m_Cipher, so packets must pass through in stream order. A fault is final: later calls to
 * feed return false at once.
 */
#include "server/codec/ServerPacketCodec.h"

#include <array>
#include <cstring>

#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/PacketFraming.h"

bool ServerPacketCodec::feed(const void* pData, std::size_t nLength, std::vector<Packet>& packets) {
    if (m_bBroken) return false;
    if (pData != nullptr && nLength != 0) {
        const auto* pBytes = static_cast<const std::uint8_t*>(pData);
        m_Pending.insert(m_Pending.end(), pBytes, pBytes + nLength);
    }
    // Counts the bytes consumed, so the buffer is erased once per call: with packets of 20 and 16
    // bytes in 40 held, it reaches 36 and 4 bytes stay for the next call.
    std::size_t offset = 0;
    while (!m_bBroken && takePacket(offset, packets)) {
    }
    if (m_bBroken) {
        m_Pending.clear();
        return false;
    }
    m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(offset));
    return true;
}

// False means either that more bytes are needed or that the stream is broken; feed tells them
// apart by m_bBroken.
bool ServerPacketCodec::takePacket(std::size_t& offset, std::vector<Packet>& packets) {
    const std::size_t nHeld = m_Pending.size() - offset;
    if (nHeld < sizeof(CMD_Info)) return false;
    const std::uint8_t* pHead = m_Pending.data() + offset;
    if (!PacketFraming::isPacketHead(pHead)) {
        m_bBroken = true;
        return false;
    }
    const std::uint16_t wPacketSize = PacketFraming::announcedSize(pHead);
    if (nHeld < wPacketSize) return false;

    // The cipher works in place and may need room after the packet; in m_Pending those bytes can
    // belong to the next one.
    std::array<std::uint8_t, SOCKET_BUFFER> work;
    std::memcpy(work.data(), pHead, wPacketSize);
    offset += wPacketSize;
    const std::uint16_t wSize = m_Cipher.DecryptClientPacket(work.data(), wPacketSize);
    if (wSize == 0) {
        m_bBroken = true;
        return false;
    }
    Packet packet;
    packet.Command.wMainCmdID = ByteOrder::load16(work.data() + 4);
    packet.Command.wSubCmdID = ByteOrder::load16(work.data() + 6);
    // Uses the deciphered size, which for the first packet is 4 less than wPacketSize.
    packet.Payload.assign(work.begin() + SOCKET_HEAD_SIZE, work.begin() + wSize);
    packets.push_back(std::move(packet));
    return true;
}

std::vector<std::uint8_t> ServerPacketCodec::encode(std::uint16_t wMainCmdID,
                                                    std::uint16_t wSubCmdID, const void* pData,
                                                    std::uint16_t wDataSize) {
    // Checked first so that head plus payload fits the buffer and the 16-bit size below.
    if (wDataSize > SOCKET_PACKET - SOCKET_HEAD_SIZE || (pData == nullptr && wDataSize != 0))
        return {};
    std::array<std::uint8_t, SOCKET_BUFFER> buffer{};
    ByteOrder::store16(buffer.data() + 4, wMainCmdID);
    ByteOrder::store16(buffer.data() + 6, wSubCmdID);
    if (wDataSize != 0) std::memcpy(buffer.data() + SOCKET_HEAD_SIZE, pData, wDataSize);
    const std::uint16_t wWire = m_Cipher.EncryptServerPacket(
        buffer.data(), static_cast<std::uint16_t>(SOCKET_HEAD_SIZE + wDataSize), SOCKET_BUFFER);
    if (wWire == 0) return {};
    return std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + wWire);
}
