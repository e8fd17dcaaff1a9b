/*
 * Builds the bytes of each kind of broken packet and tells how the server should react. Kinds that
 * fail on the head alone come from plainHead, unenciphered, while those that need a properly
 * enciphered start come from firstPacket. A new kind needs a case in nameOf and bytesOf, a place
 * in kMalformedKinds and a look at serverCloses.
 */
#include "tests/server/support/MalformedPackets.h"

#include <cstring>

#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/PacketCipher.h"
#include "Classes/wire/PacketHead.h"

namespace {

constexpr std::uint16_t kUnknownCommand = 0x7777;
// The truncated packet is built from 120 plain bytes, of which only the first 20 are sent.
constexpr std::uint16_t kTruncatedSize = 120;
constexpr std::size_t kTruncatedSent = 20;

// The tag is at offset 0 and the size at offset 2, and the rest of the head stays zero.
std::vector<std::uint8_t> plainHead(std::uint8_t tag, std::uint16_t size) {
    std::vector<std::uint8_t> bytes(SOCKET_HEAD_SIZE, 0);
    bytes[0] = tag;
    ByteOrder::store16(bytes.data() + 2, size);
    return bytes;
}

// A client's first packet, enciphered with its initial key as the game sends it.
std::vector<std::uint8_t> firstPacket(std::uint16_t mainCmd, std::uint16_t subCmd,
                                      std::size_t payloadSize) {
    // A fixed number source in place of a random one keeps the bytes the same on every run.
    PacketCipher cipher([] { return 0x12345678u; });
    // Enciphering can make the packet longer, so there is room beyond the payload for the key and
    // 8 more bytes. The 0x5A fill serves as the payload.
    std::vector<std::uint8_t> buffer(SOCKET_HEAD_SIZE + payloadSize + SOCKET_KEY_SIZE + 8, 0x5A);
    ByteOrder::store16(buffer.data() + 4, mainCmd);
    ByteOrder::store16(buffer.data() + 6, subCmd);
    const std::uint16_t size = cipher.EncryptBuffer(
        buffer.data(), static_cast<std::uint16_t>(SOCKET_HEAD_SIZE + payloadSize),
        static_cast<std::uint16_t>(buffer.size()));
    // Drops the spare room, leaving just the length the cipher reported.
    buffer.resize(size);
    return buffer;
}

}  // namespace

const char* nameOf(Malformed kind) {
    switch (kind) {
        case Malformed::BadHeader:
            return "bad header";
        case Malformed::BadLength:
            return "bad length";
        case Malformed::BadCommand:
            return "bad command";
        case Malformed::Truncated:
            return "truncated";
        case Malformed::Oversize:
            return "oversize";
    }
    return "?";
}

std::vector<std::uint8_t> bytesOf(Malformed kind) {
    switch (kind) {
        case Malformed::BadHeader:
            // The size is a plausible one, so the tag is what is wrong.
            return plainHead(0x00, SOCKET_HEAD_SIZE + 4);
        case Malformed::BadLength:
            return plainHead(SOCKET_PACKET_TAG, SOCKET_HEAD_SIZE - 5);
        case Malformed::BadCommand:
            return firstPacket(kUnknownCommand, kUnknownCommand, 4);
        case Malformed::Truncated: {
            std::vector<std::uint8_t> bytes = firstPacket(1, 1, kTruncatedSize - SOCKET_HEAD_SIZE);
            bytes.resize(kTruncatedSent);
            return bytes;
        }
        case Malformed::Oversize: {
            std::vector<std::uint8_t> bytes = plainHead(SOCKET_PACKET_TAG, SOCKET_PACKET + 1);
            // The total, head included, matches the size announced, so the server isn't left short
            // of data.
            bytes.resize(SOCKET_PACKET + 1, 0xA5);
            return bytes;
        }
    }
    return {};
}

bool serverCloses(Malformed kind) { return kind != Malformed::Truncated; }
