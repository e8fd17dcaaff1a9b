/*
 * Runs a client PacketCipher and a ServerCipher against each other in memory, then holds both to
 * fixed byte vectors. Plain packets go in through clientPacket or serverPacket, travel as byte
 * vectors to serverOpen or clientOpen, and are judged by expectPlainPacket. Keys and rounds carry
 * over from packet to packet, so one pair of ciphers stands for one connection and must open
 * packets in the order they were enciphered. The client has to send first, because its first
 * packet brings the key without which the server enciphers nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "Classes/net/InitialKey.h"
#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/CipherSteps.h"
#include "Classes/wire/CipherTables.h"
#include "Classes/wire/PacketCipher.h"
#include "server/codec/ServerCipher.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Byte i is seed + 7 * i cut to 8 bits: seed 1 gives 1, 8, 15. As 7 is odd, values repeat only
// after 256 bytes, so lost or shifted bytes show up in a comparison.
Bytes payloadOf(std::size_t size, std::uint8_t seed = 1) {
    Bytes payload(size);
    for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(seed + i * 7);
    return payload;
}

// Enciphers (main, sub, payload) with the client cipher; returns the wire bytes.
Bytes clientPacket(PacketCipher& cipher, std::uint16_t main, std::uint16_t sub,
                   const Bytes& payload) {
    // Bytes 0 to 3 stay zero here; the cipher fills in the marker, check byte and size. The
    // payload must not exceed 8184 bytes, as the copy below relies on it.
    std::array<std::uint8_t, 8192> buffer{};
    ByteOrder::store16(buffer.data() + 4, main);
    ByteOrder::store16(buffer.data() + 6, sub);
    if (!payload.empty()) std::memcpy(buffer.data() + 8, payload.data(), payload.size());
    // The size passed in leaves out the key, while the returned one includes its 4 bytes on a
    // first packet. A refusal returns 0 and so becomes an empty vector.
    std::uint16_t wire =
        cipher.EncryptBuffer(buffer.data(), static_cast<std::uint16_t>(8 + payload.size()), 8192);
    return Bytes(buffer.begin(), buffer.begin() + wire);
}

Bytes serverPacket(ServerCipher& cipher, std::uint16_t main, std::uint16_t sub,
                   const Bytes& payload) {
    std::array<std::uint8_t, 8192> buffer{};
    ByteOrder::store16(buffer.data() + 4, main);
    ByteOrder::store16(buffer.data() + 6, sub);
    if (!payload.empty()) std::memcpy(buffer.data() + 8, payload.data(), payload.size());
    std::uint16_t wire = cipher.EncryptServerPacket(
        buffer.data(), static_cast<std::uint16_t>(8 + payload.size()), 8192);
    return Bytes(buffer.begin(), buffer.begin() + wire);
}

// Deciphers wire bytes with the server; returns the plain packet (empty when refused).
Bytes serverOpen(ServerCipher& cipher, Bytes wire) {
    // The cipher works on 4-byte words, and a 9-byte packet leaves one byte in its last word, so
    // up to 3 bytes of padding need room past the end. The length passed on excludes them. Taking
    // wire by value keeps the caller's bytes as sent.
    wire.resize(wire.size() + 3);
    std::uint16_t size =
        cipher.DecryptClientPacket(wire.data(), static_cast<std::uint16_t>(wire.size() - 3));
    return size == 0 ? Bytes{} : Bytes(wire.begin(), wire.begin() + size);
}

Bytes clientOpen(PacketCipher& cipher, Bytes wire) {
    wire.resize(wire.size() + 3);
    std::uint16_t size =
        cipher.CrevasseBuffer(wire.data(), static_cast<std::uint16_t>(wire.size() - 3));
    return size == 0 ? Bytes{} : Bytes(wire.begin(), wire.begin() + size);
}

void expectPlainPacket(const Bytes& plain, std::uint16_t main, std::uint16_t sub,
                       const Bytes& payload) {
    // A refused packet arrives empty and stops here, before the reads below would run past its
    // end. The ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(plain.size(), 8 + payload.size());
    EXPECT_EQ(plain[0], 0x66);
    EXPECT_EQ(ByteOrder::load16(plain.data() + 2), plain.size());
    EXPECT_EQ(ByteOrder::load16(plain.data() + 4), main);
    EXPECT_EQ(ByteOrder::load16(plain.data() + 6), sub);
    EXPECT_EQ(Bytes(plain.begin() + 8, plain.end()), payload);
}

// One direction over all 256 values is enough: if two inputs shared a send value, the receive map
// could not give both back.
TEST(CipherTablesTest, ReceiveMapInvertsSendMap) {
    for (unsigned x = 0; x < 256; ++x)
        EXPECT_EQ(CipherTables::RecvByteMap[CipherTables::SendByteMap[x]], x);
}

TEST(CipherTablesTest, ByteMapsUndoEachOtherAtEveryRoundAndWrap) {
    // Rounds advance by 3 per byte and wrap at 256: 100 bytes take the round to 300 mod 256.
    std::uint8_t sendRound = 0;
    // Each direction needs its own round, since every map call advances the one it is given. The
    // inner send call finishes first, so both calls start byte i from the same value.
    std::uint8_t recvRound = 0;
    for (int i = 0; i < 100; ++i) {
        auto c = static_cast<std::uint8_t>(i * 37);
        EXPECT_EQ(CipherSteps::mapRecvByte(CipherSteps::mapSendByte(c, sendRound), recvRound), c);
    }
    EXPECT_EQ(sendRound, 300 % 256);
    EXPECT_EQ(recvRound, 300 % 256);
}

TEST(PacketCipherTest, WireSizesAndInitialKey) {
    // {payload size, wire size of the first packet, of a later packet}
    struct Case {
        std::size_t payload;
        std::uint16_t first;
        std::uint16_t later;
    };
    // Payload 1 gives 13 and 9 bytes, not 16 and 12: padding serves the word steps but does not
    // travel. Sizes 0 to 4 cover every remainder of a word.
    for (const Case& c : {Case{0, 12, 8}, Case{1, 13, 9}, Case{2, 14, 10}, Case{3, 15, 11},
                          Case{4, 16, 12}, Case{200, 212, 208}}) {
        SCOPED_TRACE(c.payload);
        PacketCipher cipher{InitialKey::make};
        cipher.resetKeys();
        Bytes first = clientPacket(cipher, 1, 2, payloadOf(c.payload));
        ASSERT_EQ(first.size(), c.first);
        EXPECT_EQ(ByteOrder::load16(first.data() + 2), c.first);
        // The initial key travels in the clear and starts the receive half.
        EXPECT_EQ(ByteOrder::load32(first.data() + 8), cipher.getRecvXorKey());
        Bytes later = clientPacket(cipher, 1, 2, payloadOf(c.payload));
        ASSERT_EQ(later.size(), c.later);
        EXPECT_EQ(ByteOrder::load16(later.data() + 2), c.later);
        EXPECT_EQ(cipher.getSendPacketCount(), 2u);
        // Both packets map 4 command bytes plus the payload; the key bytes do not count. Payload
        // 200 gives 3 * 2 * 204 = 1224, which leaves 200 in 8 bits.
        EXPECT_EQ(cipher.getSendRound(), static_cast<std::uint8_t>(3 * 2 * (4 + c.payload)));
    }
}

TEST(PacketCipherTest, ServerOpensEveryClientPacketOfAConnection) {
    PacketCipher client{InitialKey::make};
    ServerCipher server;
    const std::size_t sizes[] = {0, 1, 2, 3, 4, 5, 31, 32, 33, 104, 1000, 8172};
    std::uint16_t sub = 0;
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        Bytes payload = payloadOf(size, static_cast<std::uint8_t>(size));
        Bytes plain = serverOpen(server, clientPacket(client, 3, ++sub, payload));
        expectPlainPacket(plain, 3, sub, payload);
    }
    // The client has opened nothing yet, so its receive key is still the initial one.
    EXPECT_EQ(server.getInitialKey(), client.getRecvXorKey());
}

TEST(PacketCipherTest, ServerOpensAFirstPacketOfAnySize) {
    // The key sits between the command and the payload; padding is restored after the move.
    for (std::size_t size : {0, 1, 2, 3, 5, 104, 8172}) {
        SCOPED_TRACE(size);
        // A fresh pair makes each size a first packet, which the test above does only for size 0.
        // The second packet carries no key and opens only if the first left the server's key and
        // round in step.
        PacketCipher client{InitialKey::make};
        ServerCipher server;
        Bytes payload = payloadOf(size, 0x30);
        expectPlainPacket(serverOpen(server, clientPacket(client, 1, 3, payload)), 1, 3, payload);
        expectPlainPacket(serverOpen(server, clientPacket(client, 1, 4, payload)), 1, 4, payload);
    }
}

TEST(PacketCipherTest, ClientOpensEveryServerPacketOfAConnection) {
    PacketCipher client{InitialKey::make};
    ServerCipher server;
    serverOpen(server, clientPacket(client, 1, 2, payloadOf(40)));
    ASSERT_TRUE(server.hasKey());
    // Incomplete last words come before other packets, so padding must not disturb the state they
    // start from. Payload 8176 makes 8184 wire bytes, one below the 8185 that the client refuses.
    const std::size_t sizes[] = {0, 3, 1, 2, 4, 7, 8176, 9};
    std::uint16_t sub = 0;
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        Bytes payload = payloadOf(size, 9);
        Bytes wire = serverPacket(server, 100, ++sub, payload);
        ASSERT_EQ(wire.size(), 8 + size);
        expectPlainPacket(clientOpen(client, wire), 100, sub, payload);
    }
}

TEST(PacketCipherTest, CiphertextDiffersFromPlainAndBetweenRepeats) {
    PacketCipher cipher{InitialKey::make};
    Bytes payload(64, 0);
    // The first packet carries the key after its command, so it is discarded; in a and b the
    // payload starts at offset 8.
    clientPacket(cipher, 1, 1, payload);
    Bytes a = clientPacket(cipher, 1, 1, payload);
    Bytes b = clientPacket(cipher, 1, 1, payload);
    EXPECT_NE(Bytes(a.begin() + 8, a.end()), payload);
    EXPECT_NE(a, b);  // keys and rounds carry over, so a repeated packet looks different
}

TEST(PacketCipherTest, CheckByteRefusesTamperedPacket) {
    // Damage to the check byte, to a one-word packet, or to the last word of a longer packet
    // is always detected; {payload size, byte to flip}.
    struct Case {
        std::size_t payload;
        std::size_t position;
    };
    // Words start at offset 4. Payload 10 makes 18 wire bytes, so bytes 16 and 17 form the last
    // word with 2 bytes of padding; payload 13 leaves byte 20 alone in it. Without a payload,
    // bytes 4 to 7 are the only word.
    for (const Case& c : {Case{0, 1}, Case{0, 4}, Case{0, 7}, Case{10, 17}, Case{10, 16},
                          Case{13, 20}, Case{100, 1}}) {
        SCOPED_TRACE(testing::Message() << c.payload << " @" << c.position);
        PacketCipher client{InitialKey::make};
        ServerCipher server;
        serverOpen(server, clientPacket(client, 1, 2, payloadOf(8)));
        Bytes wire = serverPacket(server, 100, 1, payloadOf(c.payload));
        ASSERT_LT(c.position, wire.size());
        wire[c.position] ^= 0x5A;
        EXPECT_TRUE(clientOpen(client, wire).empty());
    }
}

TEST(PacketCipherTest, TamperedPacketDoesNotSpoilTheNextWhenItsLastWordIsIntact) {
    // Each key is rolled from the previous ciphertext word, so the stream is in step again
    // after the damaged word: the damaged packet is refused, the next one opens. The check is
    // one byte, so damage inside a packet slips through for about one key in 256; the keys
    // are fixed ones it catches, so that the test is about getting back in step, not luck.
    for (std::uint32_t key : {0x1u, 0x9E3779B9u, 0xDEADBEEFu}) {
        SCOPED_TRACE(key);
        PacketCipher client{[key] { return key; }};
        ServerCipher server;
        serverOpen(server, clientPacket(client, 1, 2, payloadOf(8)));
        Bytes damaged = serverPacket(server, 100, 1, payloadOf(40));
        Bytes next = serverPacket(server, 100, 2, payloadOf(12));
        // Byte 9 lies in the word at 8 to 11. That word opens wrongly, and so does 12 to 15, whose
        // key is rolled from it; from 16 on the keys are right again. The last word, 44 to 47, is
        // intact and gives the next packet its key.
        damaged[9] ^= 0x01;
        // Even a refused packet has to advance the round by its 44 mapped bytes, or the next one
        // would be mapped at the wrong round.
        EXPECT_TRUE(clientOpen(client, damaged).empty());
        expectPlainPacket(clientOpen(client, next), 100, 2, payloadOf(12));
    }
}

TEST(PacketCipherTest, RefusesSizesOutOfRangeWithoutChangingState) {
    PacketCipher cipher{InitialKey::make};
    std::array<std::uint8_t, 8192> buffer{};
    // The refusals must come while the cipher still awaits its first packet. 8189 plus the key is
    // 8193, one too many, while 8188 fills the buffer exactly. Had a refusal counted as a packet,
    // 8188 would come back without the key.
    EXPECT_EQ(cipher.EncryptBuffer(buffer.data(), 7, 8192), 0);
    // The first packet needs room for its 4 key bytes; later ones for their padding.
    EXPECT_EQ(cipher.EncryptBuffer(buffer.data(), 8189, 8192), 0);
    EXPECT_EQ(cipher.getSendPacketCount(), 0u);
    EXPECT_EQ(cipher.getSendXorKey(), 0u);
    EXPECT_EQ(cipher.EncryptBuffer(buffer.data(), 8188, 8192), 8192);
    // No key is added any more, but 8190 needs 2 bytes of padding. A buffer of 8190 has no room
    // for them; one of 8192 has, and the result still leaves them out.
    EXPECT_EQ(cipher.EncryptBuffer(buffer.data(), 8190, 8190), 0);
    EXPECT_EQ(cipher.EncryptBuffer(buffer.data(), 8190, 8192), 8190);

    EXPECT_EQ(cipher.CrevasseBuffer(buffer.data(), 7), 0);
    EXPECT_EQ(cipher.CrevasseBuffer(buffer.data(), 8185), 0);
    EXPECT_EQ(cipher.getRecvRound(), 0);
}

TEST(PacketCipherTest, ResetStartsANewConnection) {
    PacketCipher cipher{InitialKey::make};
    clientPacket(cipher, 1, 2, payloadOf(5));
    clientPacket(cipher, 1, 2, payloadOf(5));
    cipher.resetKeys();
    EXPECT_EQ(cipher.getSendPacketCount(), 0u);
    EXPECT_EQ(cipher.getSendRound(), 0);
    // 8 + 5 + 4 key bytes: this counts as a first packet again. Without the reset it would be 13
    // bytes.
    EXPECT_EQ(clientPacket(cipher, 1, 2, payloadOf(5)).size(), 17u);
}

TEST(ServerCipherTest, RefusesToEncipherBeforeTheKeyAndAShortFirstPacket) {
    ServerCipher server;
    EXPECT_TRUE(serverPacket(server, 1, 1, {}).empty());
    // The size field matches the 8 bytes, but a first packet needs 12 to hold the key, so the
    // server must not take one from this.
    Bytes tooShort = {0x66, 0, 8, 0, 1, 2, 3, 4};
    EXPECT_TRUE(serverOpen(server, tooShort).empty());
    EXPECT_FALSE(server.hasKey());
}

// Known answers, worked out from the cipher's definition (byte maps, generator constants,
// the word and key steps) independently of this code: any change to the tables or the steps
// breaks every deployed peer, and these vectors catch it where a round trip between our own
// two ends cannot.
constexpr std::uint32_t kKnownKey = 0x12345678u;

TEST(CipherKnownAnswerTest, GeneratorAndKeyRoll) {
    struct Case {
        std::uint16_t seed;
        std::uint16_t generated;
    };
    for (const Case& c :
         {Case{0x0000, 0x3C6E}, Case{0x0001, 0x3C88}, Case{0xFFFF, 0xA262}, Case{0x1234, 0x0AC4}}) {
        EXPECT_EQ(PacketCipher::SeedRandMap(c.seed), c.generated) << c.seed;
    }
    EXPECT_EQ(CipherTables::rollKey(0x00000000u), 0x9934FF52u);
    EXPECT_EQ(CipherTables::rollKey(0x12345678u), 0xAF9E13A3u);
    EXPECT_EQ(CipherTables::rollKey(0xFFFFFFFFu), 0x0738615Eu);
}

TEST(CipherKnownAnswerTest, ByteMapsAtAGivenRound) {
    struct Case {
        std::uint8_t plain;
        std::uint8_t round;
        std::uint8_t mapped;
    };
    for (const Case& c : {Case{0x00, 0x00, 0xEE}, Case{0x05, 0xFE, 0x4E}, Case{0xFF, 0x00, 0xFC},
                          Case{0x64, 0x00, 0xED}}) {
        // Each direction gets its own copy of the round. The 0xFE case wraps: 0xFE + 3 is 0x101,
        // stored as 0x01.
        std::uint8_t sendRound = c.round;
        EXPECT_EQ(CipherSteps::mapSendByte(c.plain, sendRound), c.mapped);
        EXPECT_EQ(sendRound, static_cast<std::uint8_t>(c.round + 3));
        std::uint8_t recvRound = c.round;
        EXPECT_EQ(CipherSteps::mapRecvByte(c.mapped, recvRound), c.plain);
    }
    EXPECT_EQ(CipherTables::RecvByteMap[0x00], 0xA0);
}

TEST(CipherKnownAnswerTest, ClientPacketsOfAConnection) {
    PacketCipher client([] { return kKnownKey; });
    // Size 0x0F is 8 + 3 + 4, and bytes 8 to 11 are the key, lowest byte first. The second packet
    // has no key, so its size 0x0D is 8 + 5.
    const Bytes first = {0x66, 0x9D, 0x0F, 0x00, 0xDA, 0x18, 0x32, 0x1F,
                         0x78, 0x56, 0x34, 0x12, 0x37, 0x41, 0xC8};
    const Bytes second = {0x66, 0xEA, 0x0D, 0x00, 0xD6, 0x50, 0x1F,
                          0x6F, 0x99, 0xCF, 0x0E, 0xC2, 0x49};
    EXPECT_EQ(clientPacket(client, 1, 2, {0x10, 0x20, 0x30}), first);
    EXPECT_EQ(clientPacket(client, 3, 4, {1, 2, 3, 4, 5}), second);
    EXPECT_EQ(client.getSendXorKey(), 0x1083B14Eu);
    // 4 + 3 and then 4 + 5 bytes were mapped: 16 * 3.
    EXPECT_EQ(client.getSendRound(), 48);

    ServerCipher server;
    // The server opens the constants, not the client's output, so each end is held to the vectors
    // by itself.
    expectPlainPacket(serverOpen(server, first), 1, 2, {0x10, 0x20, 0x30});
    EXPECT_EQ(server.getInitialKey(), kKnownKey);
    expectPlainPacket(serverOpen(server, second), 3, 4, {1, 2, 3, 4, 5});
}

TEST(CipherKnownAnswerTest, ServerPacketsOfEveryPadding) {
    struct Case {
        std::uint16_t sub;
        Bytes payload;
        Bytes wire;
    };
    // Command and payload make 4 to 8 bytes, padded by 0, 3, 2, 1 and 0. The cases form one
    // stream: each wire value depends on the key and round left by those before it, so reordering
    // or inserting a case needs new vectors.
    const std::vector<Case> cases = {
        {1, {}, {0x66, 0x9B, 0x08, 0x00, 0x95, 0x18, 0xD8, 0x1F}},
        {2, {0xAA}, {0x66, 0xF0, 0x09, 0x00, 0xBB, 0xD5, 0xA8, 0x32, 0xCD}},
        {3, {1, 2}, {0x66, 0x96, 0x0A, 0x00, 0xEB, 0x23, 0xCF, 0x67, 0x44, 0x0B}},
        {4, {7, 8, 9}, {0x66, 0x80, 0x0B, 0x00, 0x00, 0x39, 0xE0, 0x92, 0xD9, 0xA0, 0xEB}},
        {5, {0, 1, 2, 3}, {0x66, 0x91, 0x0C, 0x00, 0x52, 0xD2, 0x74, 0x1E, 0xD7, 0x38, 0xF9, 0x4B}},
    };
    PacketCipher client([] { return kKnownKey; });
    ServerCipher server;
    serverOpen(server, clientPacket(client, 1, 2, {0x10, 0x20, 0x30}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        const Bytes wire = serverPacket(server, 100, c.sub, c.payload);
        EXPECT_EQ(wire, c.wire);
        expectPlainPacket(clientOpen(client, c.wire), 100, c.sub, c.payload);
    }
    EXPECT_EQ(client.getRecvXorKey(), 0x6353232Au);
    // 4 + 5 + 6 + 7 + 8 = 30 mapped bytes, at 3 each.
    EXPECT_EQ(client.getRecvRound(), 90);
}

TEST(CipherKnownAnswerTest, LongPacketWrapsTheRound) {
    // 90 mapped bytes take the round past 256.
    Bytes payload(86);
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const Bytes wire = {0x66, 0x18, 0x5E, 0x00, 0x7A, 0x18, 0x60, 0xAB, 0x9C, 0x36, 0x86, 0x73,
                        0xDA, 0x03, 0x82, 0x2E, 0x0A, 0x35, 0x80, 0x87, 0x93, 0x10, 0xB8, 0x1E,
                        0xDA, 0x8F, 0x23, 0xEA, 0x88, 0x58, 0x5C, 0x76, 0xC1, 0xCB, 0x90, 0x14,
                        0x8F, 0x00, 0xD6, 0xC3, 0xB9, 0xC1, 0xF2, 0xB7, 0x32, 0x88, 0x78, 0x24,
                        0xD4, 0x99, 0xE2, 0xCC, 0xC9, 0x02, 0xA6, 0xE2, 0x47, 0x3A, 0xEA, 0xEB,
                        0xFE, 0xB2, 0x99, 0x5D, 0x16, 0x64, 0x67, 0xDA, 0xED, 0xA8, 0x2A, 0xC8,
                        0xE2, 0xA5, 0xA7, 0xF1, 0x58, 0xFC, 0x8C, 0x46, 0x3F, 0x7F, 0x78, 0xA9,
                        0x9F, 0x42, 0xE1, 0xD6, 0x89, 0xD7, 0xFF, 0x62, 0x21, 0xA8};
    PacketCipher client([] { return kKnownKey; });
    ServerCipher server;
    serverOpen(server, clientPacket(client, 1, 2, {0x10, 0x20, 0x30}));
    EXPECT_EQ(serverPacket(server, 200, 300, payload), wire);
    expectPlainPacket(clientOpen(client, wire), 200, 300, payload);
    EXPECT_EQ(client.getRecvXorKey(), 0xE7212991u);
    // 90 * 3 = 270, which leaves 14 in 8 bits.
    EXPECT_EQ(client.getRecvRound(), 14);
}

}  // namespace
