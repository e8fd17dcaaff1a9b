/*
 * Feeds the server's packet codec with streams enciphered by the client's cipher and checks the
 * packets that come out. ClientEnd makes and opens wire packets, and Conversation joins three of
 * them into one stream, which the tests cut short, split or damage. All packets of a conversation
 * pass through one cipher object, and the codec must be fed them in the order they were made. The
 * last test sends random bytes and checks only the limits on sizes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "Classes/net/InitialKey.h"
#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/PacketCipher.h"
#include "server/codec/ServerPacketCodec.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The client end: enciphers packets the way the packet layer does.
class ClientEnd {
  public:
    Bytes packet(std::uint16_t main, std::uint16_t sub, const Bytes& payload) {
        std::array<std::uint8_t, 8192> buffer{};
        // Bytes 0 to 3 are left for the cipher's framing; the commands and the payload follow at
        // 4, 6 and 8.
        ByteOrder::store16(buffer.data() + 4, main);
        ByteOrder::store16(buffer.data() + 6, sub);
        if (!payload.empty()) std::memcpy(buffer.data() + 8, payload.data(), payload.size());
        // The cipher works in place and returns the wire size, which may exceed the size passed
        // in: 8 + 40 bytes leave as 52 in a client's first packet.
        std::uint16_t wire = m_cipher.EncryptBuffer(
            buffer.data(), static_cast<std::uint16_t>(8 + payload.size()), 8192);
        return Bytes(buffer.begin(), buffer.begin() + wire);
    }
    Bytes open(Bytes wire) {
        // Adds three spare bytes behind the packet for the cipher to work in; the size passed on
        // leaves them out.
        wire.resize(wire.size() + 3);
        std::uint16_t size =
            m_cipher.CrevasseBuffer(wire.data(), static_cast<std::uint16_t>(wire.size() - 3));
        // A refused packet and one without payload both come out empty, so only a non-empty
        // payload proves that opening worked.
        return size == 0 ? Bytes{} : Bytes(wire.begin() + 8, wire.begin() + size);
    }
    PacketCipher& cipher() { return m_cipher; }

  private:
    PacketCipher m_cipher{InitialKey::make};
};

Bytes concat(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A conversation of three client packets, the first with the initial key.
struct Conversation {
    ClientEnd client;
    // A braced list is evaluated left to right, so the packets leave the cipher in this order.
    // `client` must stay declared before `stream`, which uses it.
    Bytes stream = concat({client.packet(1, 2, Bytes(40, 7)), client.packet(2, 1, {1, 2, 3}),
                           client.packet(0, 1, {})});
};

void expectConversation(const std::vector<ServerPacketCodec::Packet>& packets) {
    // Guards the indexing below; a failure leaves only this helper, and the calling test goes on.
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].Command.wMainCmdID, 1);
    EXPECT_EQ(packets[0].Command.wSubCmdID, 2);
    EXPECT_EQ(packets[0].Payload, Bytes(40, 7));
    EXPECT_EQ(packets[1].Command.wMainCmdID, 2);
    EXPECT_EQ(packets[1].Payload, (Bytes{1, 2, 3}));
    EXPECT_EQ(packets[2].Command.wMainCmdID, 0);
    EXPECT_TRUE(packets[2].Payload.empty());
}

TEST(ServerPacketCodecTest, SplitsTheStreamWhateverTheChunking) {
    // 1 splits every header and 1000 takes the whole stream at once. 4 and 13 divide the first
    // packet's 52 bytes, so a chunk ends exactly at its end, while 3 straddles it (51 to 54).
    for (std::size_t chunk :
         {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{13}, std::size_t{1000}}) {
        SCOPED_TRACE(chunk);
        Conversation conversation;
        ServerPacketCodec codec;
        std::vector<ServerPacketCodec::Packet> packets;
        for (std::size_t at = 0; at < conversation.stream.size(); at += chunk) {
            std::size_t length = std::min(chunk, conversation.stream.size() - at);
            ASSERT_TRUE(codec.feed(conversation.stream.data() + at, length, packets));
        }
        expectConversation(packets);
        EXPECT_EQ(codec.pendingBytes(), 0u);
        EXPECT_EQ(codec.getInitialKey(), conversation.client.cipher().getRecvXorKey());
    }
}

TEST(ServerPacketCodecTest, HoldsATruncatedPacketUntilItIsComplete) {
    Conversation conversation;
    ServerPacketCodec codec;
    std::vector<ServerPacketCodec::Packet> packets;
    // Two bytes short of the first packet's 52: waiting for more is not an error, so feed still
    // returns true.
    ASSERT_TRUE(codec.feed(conversation.stream.data(), 50, packets));
    EXPECT_EQ(packets.size(), 0u);
    EXPECT_EQ(codec.pendingBytes(), 50u);
    ASSERT_TRUE(
        codec.feed(conversation.stream.data() + 50, conversation.stream.size() - 50, packets));
    expectConversation(packets);
}

TEST(ServerPacketCodecTest, BrokenStreamsAreRefusedForGood) {
    // {what is wrong, byte to change, new value}
    struct Case {
        const char* name;
        std::size_t position;
        std::uint8_t value;
    };
    for (const Case& c : {Case{"tag", 0, 0x65}, Case{"size below 8", 2, 7}, Case{"size 0", 2, 0},
                          Case{"size above 8184", 3, 0x20}, Case{"check byte", 1, 0x00}}) {
        SCOPED_TRACE(c.name);
        Conversation conversation;
        Bytes stream = conversation.stream;
        // The size is stored low byte first in bytes 2 and 3, so clearing the high byte makes 7 or
        // 0 the whole size. In the oversize case 0x20 in byte 3 gives at least 8192.
        if (c.position == 2) stream[3] = 0;
        // A fixed value might equal the check byte already there; inverting it always changes it,
        // so the listed value goes unused.
        if (c.position == 1)
            stream[1] ^= 0xFF;
        else
            stream[c.position] = c.value;
        ServerPacketCodec codec;
        std::vector<ServerPacketCodec::Packet> packets;
        EXPECT_FALSE(codec.feed(stream.data(), stream.size(), packets));
        EXPECT_TRUE(codec.isBroken());
        EXPECT_TRUE(packets.empty());
        // Even the undamaged stream is refused once the codec is broken.
        EXPECT_FALSE(codec.feed(conversation.stream.data(), conversation.stream.size(), packets));
        EXPECT_TRUE(packets.empty());
    }
}

TEST(ServerPacketCodecTest, PacketsBeforeAFaultAreStillDelivered) {
    Conversation conversation;
    Bytes stream(conversation.stream.begin(), conversation.stream.begin() + 52);  // 1st packet
    // The size here reads 8, which is allowed, so the refusal has to come from the bytes before
    // it.
    stream.insert(stream.end(), {0x13, 0x37, 0x08, 0x00});
    ServerPacketCodec codec;
    std::vector<ServerPacketCodec::Packet> packets;
    EXPECT_FALSE(codec.feed(stream.data(), stream.size(), packets));
    // feed returned false and still appended this packet, so a caller must look at the list on
    // failure too.
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].Payload, Bytes(40, 7));
}

TEST(ServerPacketCodecTest, EncodesForTheClientOnlyOnceTheKeyIsKnown) {
    ClientEnd client;
    ServerPacketCodec codec;
    EXPECT_TRUE(codec.encode(1, 100).empty());

    Bytes logon = client.packet(1, 2, Bytes(4, 1));
    std::vector<ServerPacketCodec::Packet> packets;
    ASSERT_TRUE(codec.feed(logon.data(), logon.size(), packets));
    Bytes reply = {9, 8, 7, 6, 5};
    Bytes wire = codec.encode(1, 100, reply.data(), static_cast<std::uint16_t>(reply.size()));
    // 8 header bytes and 5 of payload: a reply does not grow as the client's first packet does.
    ASSERT_EQ(wire.size(), 13u);
    EXPECT_EQ(client.open(wire), reply);

    Bytes largest(8176, 3);
    // 8176 + 8 = 8184 is the largest packet; one payload byte more gives an empty result.
    EXPECT_EQ(codec.encode(1, 101, largest.data(), 8176).size(), 8184u);
    EXPECT_TRUE(codec.encode(1, 101, largest.data(), 8177).empty());
    EXPECT_TRUE(codec.encode(1, 101, nullptr, 4).empty());
}

// Under the sanitizers this shows the server's parser stays inside its buffers on any input.
TEST(ServerPacketCodecFuzzTest, RandomStreamsNeverBreakTheParser) {
    // A fixed seed makes a failing run repeatable.
    std::mt19937 random(7601);
    for (int stream = 0; stream < 300; ++stream) {
        ServerPacketCodec codec;
        std::vector<ServerPacketCodec::Packet> packets;
        // Even streams open with a valid packet, so the random bytes meet a codec that already has
        // a key; odd ones meet a fresh one.
        if (stream % 2 == 0) {
            ClientEnd client;
            Bytes logon = client.packet(1, 2, Bytes(40, 1));
            ASSERT_TRUE(codec.feed(logon.data(), logon.size(), packets));
        }
        for (int chunk = 0; chunk < 20 && !codec.isBroken(); ++chunk) {
            Bytes bytes(1 + random() % 300);
            for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
            // About half the chunks start with the right tag and a size below 512, so more of them
            // get past the first framing checks.
            if (random() % 2 == 0) {
                bytes[0] = 0x66;
                if (bytes.size() >= 4) bytes[3] = static_cast<std::uint8_t>(random() % 2);
            }
            codec.feed(bytes.data(), bytes.size(), packets);
        }
        for (const auto& packet : packets) EXPECT_LE(packet.Payload.size(), 8176u);
        EXPECT_LE(codec.pendingBytes(), 8184u);
    }
}

}  // namespace
