/*
 * Checks how the packet layer turns arriving chunks back into packets and when it gives a
 * connection up. A server codec encodes the packets, the test cuts, joins or damages the bytes and
 * queues them, and a receive tick dispatches what is complete to a recording handler, whose record
 * is then compared. The logon has to come first because it gives the codec the key, and packets
 * are delivered in the order they were encoded because the keys move on along the stream. Virtual
 * time is advanced only where a check tick must report a loss. The last tests feed random bytes
 * and streams cut at every offset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "tests/net/PacketPipe.h"
#include "tests/net/Recorders.h"
#include "tests/support/LogCapture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes concat(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Takes the half-open range from `from` up to but not including `to`, so consecutive slices that
// share an offset neither overlap nor leave a gap.
Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + from, bytes.begin() + to);
}

class ReceivePathTest : public testing::Test {
  protected:
    void SetUp() override {
        pipe.logon();
        // Each packet is its payload plus 8 bytes, which gives 28, 8 and 108 bytes and the 144 of
        // the whole stream. They are encoded in the order in which the tests deliver them.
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
        // Every case needs its own connection and its own encoding, since the fixture's stream
        // belongs to the key state of another connection. The braces matter too: a braced list is
        // evaluated left to right, so the packets are encoded in stream order.
        Bytes freshStream =
            concat({fresh.serverPacket(100, 1, Bytes(20, 0xA1)), fresh.serverPacket(100, 2),
                    fresh.serverPacket(101, 3, Bytes(100, 0xC3))});
        std::size_t from = 0;
        for (std::size_t i = 0; i < test.ends.size(); ++i) {
            fresh.deliver(slice(freshStream, from, test.ends[i]));
            from = test.ends[i];
            // For the ends {20, 40, 144} the first tick has only 20 of 28 bytes and dispatches
            // nothing, the second reaches offset 40 and completes the packets ending at 28 and 36,
            // and the third completes the last.
            EXPECT_EQ(fresh.handler->received.size(), test.dispatched[i]) << "after chunk " << i;
        }
        // expectAllThree reads the fixture's handler, so the record of the fresh connection is
        // copied there first.
        pipe.handler->received = fresh.handler->received;
        expectAllThree();
    }
}

TEST_F(ReceivePathTest, OneTickTakesEverythingQueued) {
    // Three chunks queued at once are all dispatched by one tick, in arrival order.
    for (const Bytes& packet : {a, b, c}) pipe.queue(packet);
    pipe.wrapper->RemoteRecvData();
    expectAllThree();
    EXPECT_EQ(pipe.wrapper->getRecvQueueBytes(), 0u);
}

TEST_F(ReceivePathTest, ChunksQueuedDuringATickWaitForTheNext) {
    // c is queued from inside the dispatch of a, while b is already waiting. The first tick must
    // therefore stop at two packets. c has sub 3, so its own dispatch queues nothing further.
    pipe.handler->onPacket = [this](const RecordingHandler::Received& packet) {
        if (packet.sub == 1) pipe.queue(c);
    };
    pipe.queue(a);
    pipe.queue(b);
    pipe.wrapper->RemoteRecvData();
    EXPECT_EQ(pipe.handler->received.size(), 2u);
    pipe.wrapper->RemoteRecvData();
    expectAllThree();
}

TEST_F(ReceivePathTest, TinyChunksShareQueueBuffers) {
    // Byte by byte, the queue's memory follows the bytes queued, not the number of chunks.
    const long before = tw::Ref::liveCount();
    // 144 chunks of one byte may add at most one live object, so the layer has to append to a
    // buffer it already has instead of making one for each chunk.
    for (std::uint8_t byte : stream) pipe.queue(Bytes{byte});
    EXPECT_EQ(pipe.wrapper->getRecvQueueBytes(), stream.size());
    EXPECT_LE(tw::Ref::liveCount() - before, 1);
    pipe.wrapper->RemoteRecvData();
    expectAllThree();
}

TEST(ReceiveQueueTest, APeerSendingFasterThanTheClientTakesOffLosesTheConnection) {
    tw::testing::LogCapture log;
    ServerErrorRecorder errors;
    PacketPipe pipe;
    // No socket is opened here, so the test itself makes the call that tells the layer its
    // connection succeeded.
    pipe.wrapper->socketClientDidConnectionSuccess();
    pipe.logon();
    const Bytes chunk(SOCKET_BUFFER, 0x66);
    // The number of full chunks within the limit; one more would exceed it.
    const std::size_t fits = SocketDataWrapper::kMaxRecvQueueBytes / SOCKET_BUFFER;
    for (std::size_t i = 0; i < fits; ++i) pipe.queue(chunk);
    EXPECT_TRUE(pipe.wrapper->isConnected()) << "up to the limit the queue takes everything";
    // The first of these chunks goes over the limit and loses the connection. The others show that
    // a lost connection takes nothing more, as the byte count stays at the limit, and that
    // repeated overflow still leads to a single report.
    for (int i = 0; i < 1000; ++i) pipe.queue(chunk);
    EXPECT_EQ(pipe.wrapper->getRecvQueueBytes(), SocketDataWrapper::kMaxRecvQueueBytes);
    EXPECT_FALSE(pipe.wrapper->isConnected());
    EXPECT_TRUE(log.contains("received more than it can hold"));
    pipe.runUntil(2.0);
    EXPECT_EQ(errors.texts.size(), 1u) << "reported at the next check tick";
    EXPECT_EQ(pipe.wrapper->getRecvQueueBytes(), 0u) << "the loss empties the queue";
}

// A stream that breaks its framing or a check byte cannot come back into step (the keys
// have moved on, or not, behind the peer's): it is a lost connection, reported at the next
// check tick, and nothing after the fault is dispatched.
TEST(BrokenStreamTest, ABrokenStreamIsALostConnection) {
    // Builds eight bytes whatever size it announces, with the size low byte first: 9000 is 0x2328
    // and becomes 0x28, 0x23.
    auto header = [](std::uint8_t tag, std::uint16_t size) {
        return Bytes{tag,
                     0x00,
                     static_cast<std::uint8_t>(size),
                     static_cast<std::uint8_t>(size >> 8),
                     0x11,
                     0x22,
                     0x33,
                     0x44};
    };
    struct Case {
        const char* name;
        std::function<Bytes(const Bytes& good)> fault;  // what follows the first packet
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"size 0", [&](const Bytes&) { return header(0x66, 0); }, "packet size no packet"},
        {"size 5", [&](const Bytes&) { return header(0x66, 5); }, "packet size no packet"},
        {"size 9000", [&](const Bytes&) { return header(0x66, 9000); }, "packet size no packet"},
        {"wrong tag", [&](const Bytes&) { return header(0x65, 8); }, "wrong tag or size"},
        // Damage in the packet's last byte: no later key rolls from it, so exactly one
        // deciphered byte changes and the check byte always shows it (damage further in front
        // spoils every word after it and slips through for one key in 256).
        {"wrong check byte",
         [](const Bytes& good) {
             Bytes damaged = good;
             damaged.back() ^= 0x40;
             return damaged;
         },
         "wrong check byte"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        tw::testing::LogCapture log;
        ServerErrorRecorder errors;
        PacketPipe pipe;
        pipe.wrapper->socketClientDidConnectionSuccess();
        pipe.logon();
        const Bytes first = pipe.serverPacket(100, 1, Bytes(20, 0xA1));
        // The good packet is encoded even for the cases that replace it with a bare header, so the
        // codec has moved on by one packet before it encodes `next`.
        const Bytes faulty = test.fault(pipe.serverPacket(100, 2, Bytes(20, 0xB2)));
        const Bytes next = pipe.serverPacket(100, 3, Bytes(3, 0xC3));
        // With all three in one chunk, the tick has to stop in the middle of its data: the packet
        // before the fault is dispatched, the intact one behind it is not. The delivery after this
        // one checks the same for a later chunk.
        pipe.deliver(concat({first, faulty, next}));
        pipe.deliver(next);
        ASSERT_EQ(pipe.handler->received.size(), 1u);
        EXPECT_EQ(pipe.handler->received[0].sub, 1);
        EXPECT_FALSE(pipe.wrapper->isConnected());
        EXPECT_TRUE(log.contains(test.logged));
        EXPECT_TRUE(errors.texts.empty()) << "reported by the next check tick, not at once";
        pipe.runUntil(2.0);
        EXPECT_EQ(errors.texts.size(), 1u);
    }
}

TEST(BrokenStreamTest, TheRoomListenerHearsOfABrokenStream) {
    tw::testing::LogCapture log;
    RecordingListener listener;
    PacketPipe pipe;
    pipe.wrapper->setRoomListener(&listener);
    pipe.wrapper->socketClientDidConnectionSuccess();
    pipe.logon();
    // The announced size 0x000C matches the twelve bytes given, so the tag 0x65 alone is what
    // makes this no packet.
    pipe.deliver({0x65, 0x00, 0x0C, 0x00, 1, 2, 3, 4, 5, 6, 7, 8});
    pipe.runUntil(2.0);
    EXPECT_EQ(listener.lost, 1);
    pipe.wrapper->setRoomListener(nullptr);
}

TEST(BrokenStreamTest, ARefusedMessageEndsTheDispatchOfItsTick) {
    tw::testing::LogCapture log;
    PacketPipe pipe;
    pipe.logon();
    pipe.handler->refusedMainCmd = 100;
    // The handler records a packet before refusing it, so the refused one counts as the single
    // received packet, and the second packet of the same chunk must not follow.
    pipe.deliver(concat({pipe.serverPacket(100, 1), pipe.serverPacket(101, 2)}));
    EXPECT_EQ(pipe.handler->received.size(), 1u);
    EXPECT_FALSE(pipe.wrapper->isConnected());
}

TEST_F(ReceivePathTest, LinkCommandsAreNotDispatched) {
    // Both packets are encoded after the fixture's three and delivered in that order. The link
    // packet is not handed to the handler but still has to be consumed as part of the stream,
    // which `after` shows by arriving intact behind it.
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
    // This runs inside RemoteRecvData, called through the very reference that is released here, so
    // the layer has to stay alive until that call returns. The delegate is cleared before the
    // reset because the wrapper cannot be reached through the pipe afterwards. The remaining two
    // packets of the stream must not be dispatched.
    pipe.handler->onPacket = [this](const RecordingHandler::Received&) {
        pipe.wrapper->disConnection();
        pipe.wrapper->setResponseDelegate(nullptr);
        pipe.wrapper.reset();  // the owner lets go of its last reference
    };
    pipe.deliver(stream);
    EXPECT_EQ(pipe.handler->received.size(), 1u);
    EXPECT_FALSE(pipe.wrapper);
}

// Checks what a connection fed junk dispatched.
void checkReceived(const PacketPipe& pipe) {
    for (const RecordingHandler::Received& packet : pipe.handler->received) {
        // 8176 is the largest packet size, 8184, less the 8 bytes each packet adds to its payload.
        // Main command 0 marks link commands, which never reach the handler.
        EXPECT_LE(packet.payload.size(), 8176u);
        EXPECT_NE(packet.main, 0);
    }
}

// Run under the sanitizers, this shows that no input makes the receive path read or write
// outside its buffers.
TEST(ReceivePathFuzzTest, RandomBytesNeverBreakTheReceivePath) {
    tw::testing::LogCapture quiet;
    // A fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 random(20261222);
    auto pipe = std::make_unique<PacketPipe>();
    pipe->logon();
    int connections = 1;
    for (int round = 0; round < 3000; ++round) {
        // A lost stream takes nothing more, so a fresh connection keeps the input reaching
        // the deeper stages.
        if (!pipe->wrapper->isConnected()) {
            // The record goes away with its pipe, so it is checked before the pipe is replaced.
            checkReceived(*pipe);
            pipe = std::make_unique<PacketPipe>();
            pipe->logon();
            ++connections;
        }
        // Lengths run from 1 to 64, and in every tenth round from 1 to 8192, so a chunk is never
        // empty and some are larger than the largest packet.
        std::size_t length = 1 + random() % (round % 10 == 0 ? 8192 : 64);
        Bytes chunk(length);
        for (std::uint8_t& byte : chunk) byte = static_cast<std::uint8_t>(random());
        // Often a plausible header, so the deeper stages see hostile input too.
        if (length >= 4 && random() % 2 == 0) {
            chunk[0] = 0x66;
            // Sizes from 0 to 8999 include some below 8 and some above 8184, so the size check is
            // met from both sides.
            std::uint16_t size = static_cast<std::uint16_t>(random() % 9000);
            chunk[2] = static_cast<std::uint8_t>(size);
            chunk[3] = static_cast<std::uint8_t>(size >> 8);
        }
        pipe->deliver(chunk);
    }
    checkReceived(*pipe);
    EXPECT_GT(connections, 100) << "most rounds break the stream and start a new one";
}

TEST(ReceivePathFuzzTest, TruncatedStreamsDispatchExactlyTheCompletePackets) {
    std::vector<std::size_t> ends;  // where each packet of the stream ends
    std::size_t total = 0;
    // The loop runs over every cut from 0 to the full length inclusive. It has no condition of its
    // own because the length is known only once the stream is built; the pass with cut one past
    // the end leaves through the break.
    for (std::size_t cut = 0;; ++cut) {
        PacketPipe pipe;
        pipe.logon();
        Bytes stream;
        for (std::uint16_t size :
             {std::uint16_t{0}, std::uint16_t{13}, std::uint16_t{2}, std::uint16_t{60}}) {
            Bytes packet = pipe.serverPacket(100, size, Bytes(size, 0x5C));
            stream.insert(stream.end(), packet.begin(), packet.end());
            // The ends are noted in the first pass only, as later passes would append them again.
            // They hold for all passes because the same payload sizes are encoded each time.
            if (cut == 0) ends.push_back(stream.size());
        }
        total = stream.size();
        if (cut > total) break;
        pipe.deliver(slice(stream, 0, cut));
        // Counts the packets that end at or before the cut. The first has no payload and is 8
        // bytes long, so a cut at 7 completes none and a cut at 8 completes one.
        std::size_t complete = 0;
        while (complete < ends.size() && ends[complete] <= cut) ++complete;
        ASSERT_EQ(pipe.handler->received.size(), complete) << "cut at " << cut;
    }
}

}  // namespace
