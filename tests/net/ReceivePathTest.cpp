#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/net/LogCapture.h"
#include "tests/net/PacketPipe.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes concat(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + from, bytes.begin() + to);
}

class ReceivePathTest : public testing::Test {
  protected:
    void SetUp() override {
        pipe.logon();
        a = pipe.serverPacket(100, 1, Bytes(20, 0xA1));
        b = pipe.serverPacket(100, 2);
        c = pipe.serverPacket(101, 3, Bytes(100, 0xC3));
        stream = concat({a, b, c});
    }

    void expectAllThree() {
        const auto& got = pipe.handler->received;
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].sub, 1);
        EXPECT_EQ(got[0].payload, Bytes(20, 0xA1));
        EXPECT_EQ(got[1].sub, 2);
        EXPECT_TRUE(got[1].payload.empty());
        EXPECT_EQ(got[2].main, 101);
        EXPECT_EQ(got[2].payload, Bytes(100, 0xC3));
    }

    PacketPipe pipe;
    Bytes a, b, c, stream;
};

TEST_F(ReceivePathTest, PacketsAreDispatchedInTheTickThatCompletesThem) {
    // Chunk ends as offsets into a (28 bytes) + b (8) + c (108), and the number of packets
    // dispatched after each chunk's tick.
    struct Case {
        const char* name;
        std::vector<std::size_t> ends;
        std::vector<std::size_t> dispatched;
    };
    const std::vector<Case> cases = {
        {"one packet per chunk", {28, 36, 144}, {1, 2, 3}},
        {"packet split in two", {10, 28, 36, 144}, {0, 1, 2, 3}},
        {"split inside the header", {2, 3, 28, 36, 144}, {0, 0, 1, 2, 3}},
        {"header then body", {4, 28, 36, 144}, {0, 1, 2, 3}},
        {"two packets in one chunk", {36, 144}, {2, 3}},
        {"whole packet and the start of the next", {33, 144}, {1, 3}},
        {"end of one, whole next, start of a third", {20, 40, 144}, {0, 2, 3}},
        {"everything at once", {144}, {3}},
    };
    ASSERT_EQ(stream.size(), 144u);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PacketPipe fresh;
        fresh.logon();
        Bytes freshStream =
            concat({fresh.serverPacket(100, 1, Bytes(20, 0xA1)), fresh.serverPacket(100, 2),
                    fresh.serverPacket(101, 3, Bytes(100, 0xC3))});
        std::size_t from = 0;
        for (std::size_t i = 0; i < test.ends.size(); ++i) {
            fresh.deliver(slice(freshStream, from, test.ends[i]));
            from = test.ends[i];
            EXPECT_EQ(fresh.handler->received.size(), test.dispatched[i]) << "after chunk " << i;
        }
        pipe.handler->received = fresh.handler->received;
        expectAllThree();
    }
}

TEST_F(ReceivePathTest, OneChunkIsTakenPerTick) {
    // Three chunks queued at once are worked off over three ticks, in arrival order.
    for (const Bytes& packet : {a, b, c})
        pipe.wrapper->socketDidReadData(reinterpret_cast<const char*>(packet.data()),
                                        static_cast<int>(packet.size()));
    for (std::size_t tick = 1; tick <= 3; ++tick) {
        pipe.wrapper->RemoteRecvData();
        EXPECT_EQ(pipe.handler->received.size(), tick);
    }
    expectAllThree();
}

TEST_F(ReceivePathTest, RemainderWithAnImpossibleSizeIsDropped) {
    // A zero size is dropped as it stands; sizes no packet can have are dropped the same way.
    for (std::uint16_t size : {std::uint16_t{0}, std::uint16_t{5}, std::uint16_t{9000}}) {
        SCOPED_TRACE(size);
        PacketPipe fresh;
        fresh.logon();
        Bytes first = fresh.serverPacket(100, 1, Bytes(20, 0xA1));
        Bytes next = fresh.serverPacket(100, 2, Bytes(3, 0xB2));
        Bytes junk = {
            0x66, 0x00, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
            0x11, 0x22};
        fresh.deliver(concat({first, junk}));
        fresh.deliver(next);
        ASSERT_EQ(fresh.handler->received.size(), 2u);
        EXPECT_EQ(fresh.handler->received[1].payload, Bytes(3, 0xB2));
    }
}

TEST_F(ReceivePathTest, WrongCheckByteDropsOnlyThatPacket) {
    LogCapture log;
    Bytes damaged = a;
    damaged[10] ^= 0x40;
    pipe.deliver(concat({damaged, b}));
    ASSERT_EQ(pipe.handler->received.size(), 1u);
    EXPECT_EQ(pipe.handler->received[0].sub, 2);
    EXPECT_EQ(pipe.wrapper->getCipher().getRecvPacketCount(), 2u) << "the dropped one counts";
}

TEST_F(ReceivePathTest, PacketWithAWrongTagIsDroppedAndTheOthersStillArrive) {
    // Junk that the server never enciphered, framed like a packet but tagged 0x65.
    Bytes junk = {0x65, 0x00, 0x0C, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    pipe.deliver(junk);
    pipe.deliver(a);
    pipe.deliver(concat({junk, b, junk}));
    pipe.deliver(c);
    expectAllThree();
}

TEST_F(ReceivePathTest, LinkCommandsAreNotDispatched) {
    Bytes link = pipe.serverPacket(0, 1);
    Bytes after = pipe.serverPacket(100, 4);
    pipe.deliver(stream);
    pipe.deliver(link);
    EXPECT_EQ(pipe.handler->received.size(), 3u);
    pipe.deliver(after);
    ASSERT_EQ(pipe.handler->received.size(), 4u);
    EXPECT_EQ(pipe.handler->received[3].sub, 4);
}

TEST_F(ReceivePathTest, HandlerMayCloseOrReleaseTheConnectionInsideItsDispatch) {
    pipe.handler->onPacket = [this](const RecordingHandler::Received&) {
        pipe.wrapper->disConnection();
        pipe.wrapper->setResponseDelegate(nullptr);
        pipe.wrapper.reset();  // the owner lets go of its last reference
    };
    pipe.deliver(stream);
    EXPECT_EQ(pipe.handler->received.size(), 1u);
    EXPECT_FALSE(pipe.wrapper);
}

// Run under the sanitizers, this shows that no input makes the receive path read or write
// outside its buffers.
TEST(ReceivePathFuzzTest, RandomBytesNeverBreakTheReceivePath) {
    LogCapture quiet;
    std::mt19937 random(20261222);
    PacketPipe pipe;
    pipe.logon();
    for (int round = 0; round < 3000; ++round) {
        std::size_t length = 1 + random() % (round % 10 == 0 ? 8192 : 64);
        Bytes chunk(length);
        for (std::uint8_t& byte : chunk) byte = static_cast<std::uint8_t>(random());
        // Often a plausible header, so the deeper stages see hostile input too.
        if (length >= 4 && random() % 2 == 0) {
            chunk[0] = 0x66;
            std::uint16_t size = static_cast<std::uint16_t>(random() % 9000);
            chunk[2] = static_cast<std::uint8_t>(size);
            chunk[3] = static_cast<std::uint8_t>(size >> 8);
        }
        pipe.deliver(chunk);
    }
    for (const RecordingHandler::Received& packet : pipe.handler->received) {
        EXPECT_LE(packet.payload.size(), 8176u);
        EXPECT_NE(packet.main, 0);
    }
}

TEST(ReceivePathFuzzTest, TruncatedStreamsDispatchExactlyTheCompletePackets) {
    std::vector<std::size_t> ends;  // where each packet of the stream ends
    std::size_t total = 0;
    for (std::size_t cut = 0;; ++cut) {
        PacketPipe pipe;
        pipe.logon();
        Bytes stream;
        for (std::uint16_t size :
             {std::uint16_t{0}, std::uint16_t{13}, std::uint16_t{2}, std::uint16_t{60}}) {
            Bytes packet = pipe.serverPacket(100, size, Bytes(size, 0x5C));
            stream.insert(stream.end(), packet.begin(), packet.end());
            if (cut == 0) ends.push_back(stream.size());
        }
        total = stream.size();
        if (cut > total) break;
        pipe.deliver(slice(stream, 0, cut));
        std::size_t complete = 0;
        while (complete < ends.size() && ends[complete] <= cut) ++complete;
        ASSERT_EQ(pipe.handler->received.size(), complete) << "cut at " << cut;
    }
}

}  // namespace
