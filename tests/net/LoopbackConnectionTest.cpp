#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "tests/net/ObservedWrapper.h"
#include "tests/net/Recorders.h"
#include "tests/net/WorkerWait.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPeer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kFailedText = "服务器连接失败，请检查网络连接是否正常";

Bytes concat(const Bytes& a, const Bytes& b) {
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// The packet layer connected to a loopback server, its timers on a private scheduler that the
// test advances; data moves over a real socket and the worker thread.
class LoopbackConnectionTest : public testing::Test {
  protected:
    void SetUp() override {
        wrapper = tw::RefPtr<ObservedWrapper>::adopt(
            new ObservedWrapper("127.0.0.1", peer.port(), &scheduler));
        // Whatever the worker does within a test's wait, it was woken for.
        wrapper->getSocket()->setIdleWaitMilliseconds(kMinuteIdleWait);
        handler = tw::RefPtr<RecordingHandler>::adopt(new RecordingHandler());
        wrapper->setResponseDelegate(handler.get());
    }
    void TearDown() override {
        if (wrapper) {
            wrapper->setResponseDelegate(nullptr);
            wrapper->disConnection();
        }
        wrapper.reset();
    }

    // Connects and sends the logon, which gives the server the key.
    void connectAndLogOn() {
        wrapper->connect();
        ASSERT_TRUE(peer.acceptClient());
        std::uint8_t logon[40] = {7};
        wrapper->SendData(1, 2, logon, sizeof(logon));
        ASSERT_EQ(peer.waitForPackets(1), 1u);
    }

    // 0.1 s receive ticks on virtual time.
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) scheduler.update(0.1f);
    }

    // Ticks until `count` packets were dispatched, waiting for a further chunk whenever a
    // tick left them short (chunks may still be on their way).
    bool tickUntilDispatched(std::size_t count) {
        for (;;) {
            const int seen = wrapper->chunks();
            tick();
            if (handler->received.size() >= count) return true;
            if (!wrapper->waitForChunks(seen + 1)) return false;
        }
    }

    tw::testing::LogCapture log;
    ServerErrorRecorder errors;
    LoopbackPeer peer;
    tw::Scheduler scheduler;
    tw::RefPtr<ObservedWrapper> wrapper;
    tw::RefPtr<RecordingHandler> handler;
};

TEST_F(LoopbackConnectionTest, PacketsFlowBothWaysThroughCipherAndFraming) {
    connectAndLogOn();
    EXPECT_EQ(peer.packets()[0].Command.wMainCmdID, 1);
    EXPECT_EQ(peer.packets()[0].Payload.size(), 40u);
    EXPECT_EQ(peer.packets()[0].Payload[0], 7);

    ASSERT_TRUE(peer.sendPacket(1, 100, Bytes(12, 0x21)));
    ASSERT_TRUE(peer.sendPacket(2, 100, {}));
    ASSERT_TRUE(peer.sendPacket(3, 101, Bytes(5000, 0x43)));
    ASSERT_TRUE(tickUntilDispatched(3));
    EXPECT_EQ(handler->received[0].payload, Bytes(12, 0x21));
    EXPECT_EQ(handler->received[1].main, 2);
    EXPECT_EQ(handler->received[2].payload, Bytes(5000, 0x43));

    std::uint8_t chat[144] = {1, 2, 3};
    wrapper->SendData(101, 200, chat, sizeof(chat));
    ASSERT_EQ(peer.waitForPackets(2), 2u);
    EXPECT_EQ(peer.packets()[1].Command.wSubCmdID, 200);
    EXPECT_EQ(peer.packets()[1].Payload, Bytes(chat, chat + sizeof(chat)));
    EXPECT_FALSE(peer.codec().isBroken());
}

TEST_F(LoopbackConnectionTest, QueuedPacketWakesTheWaitingWorker) {
    // The worker waits a minute for traffic; a packet that arrives within the test's wait was
    // sent because queueing it woke the worker.
    connectAndLogOn();
    for (std::uint16_t sub = 1; sub <= 3; ++sub) {
        ASSERT_TRUE(waitForWorkerWait(*wrapper->getSocket()));
        wrapper->SendData(100, sub);
        ASSERT_EQ(peer.waitForPackets(1 + sub, 30.0), 1u + sub) << "packet " << sub;
    }
}

TEST_F(LoopbackConnectionTest, ChunksAreCutIntoPacketsOnTheMainThread) {
    connectAndLogOn();
    Bytes first = peer.encode(100, 1, Bytes(30, 1));
    Bytes second = peer.encode(100, 2, Bytes(3, 2));
    Bytes third = peer.encode(100, 3, {});

    // A packet split over two chunks is dispatched in the tick that takes the second.
    ASSERT_TRUE(peer.sendBytes(Bytes(first.begin(), first.begin() + 11)));
    ASSERT_TRUE(wrapper->waitForChunks(1));
    tick();
    EXPECT_TRUE(handler->received.empty());
    ASSERT_TRUE(peer.sendBytes(Bytes(first.begin() + 11, first.end())));
    ASSERT_TRUE(wrapper->waitForChunks(2));
    tick();
    EXPECT_EQ(handler->received.size(), 1u);

    // Two packets in one chunk are both dispatched in one tick.
    ASSERT_TRUE(peer.sendBytes(concat(second, third)));
    ASSERT_TRUE(wrapper->waitForChunks(3));
    tick();
    ASSERT_EQ(handler->received.size(), 3u);
    EXPECT_EQ(handler->received[1].payload, Bytes(3, 2));
    EXPECT_EQ(handler->received[2].sub, 3);
}

TEST_F(LoopbackConnectionTest, RefusedMessageDropsTheConnectionAndIsReportedWithinTwoSeconds) {
    connectAndLogOn();
    handler->refusedMainCmd = 9;
    tick(7);  // the next check tick is then 1.3 s away
    ASSERT_TRUE(peer.sendPacket(9, 1, Bytes(4, 0)));
    ASSERT_TRUE(tickUntilDispatched(1));
    const double refusedAt = scheduler.time();
    while (errors.texts.empty() && scheduler.time() < refusedAt + 2.0) tick();
    EXPECT_EQ(errors.texts, std::vector<std::string>{kFailedText});
    EXPECT_LE(scheduler.time() - refusedAt, 2.0 + 1e-6);
    EXPECT_TRUE(peer.waitForClose());
}

TEST_F(LoopbackConnectionTest, KeepAliveAfterThirtySecondsWithoutSending) {
    connectAndLogOn();
    // The server talks every 10 s, so the connection stays up; the client sends nothing.
    for (int second = 10; second <= 60; second += 10) {
        tick(100);
        ASSERT_TRUE(peer.sendPacket(0, 1));
        ASSERT_TRUE(wrapper->waitForChunks(second / 10));
    }
    ASSERT_EQ(peer.waitForPackets(2), 2u);
    peer.waitForPackets(3, 0.05);  // catches a keep-alive too many
    std::size_t keepAlives = 0;
    for (const auto& packet : peer.packets())
        keepAlives += packet.Command.wMainCmdID == 0 && packet.Command.wSubCmdID == 1;
    EXPECT_EQ(keepAlives, 1u) << "the logon covers the first interval, silence the second";
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(LoopbackConnectionTest, SilentServerIsLostAfterFifteenChecks) {
    connectAndLogOn();
    tick(299);
    EXPECT_TRUE(errors.texts.empty());
    tick(1);
    EXPECT_EQ(errors.texts.size(), 1u);
    EXPECT_TRUE(log.contains("服务器超时，网络断开"));
    EXPECT_TRUE(peer.waitForClose());
}

TEST_F(LoopbackConnectionTest, ServerClosingIsReportedWithinTwoSeconds) {
    connectAndLogOn();
    peer.closeClient();
    ASSERT_TRUE(waitForWorkerEnd(*wrapper->getSocket()));
    EXPECT_EQ(wrapper->failures(), 1);
    EXPECT_TRUE(log.contains("接收错误，网络断开"));
    tick(20);
    EXPECT_EQ(errors.texts, std::vector<std::string>{kFailedText});
    EXPECT_FALSE(scheduler.isScheduled(wrapper.get(), "RemoteRecvData"));
}

TEST_F(LoopbackConnectionTest, AFloodTheClientDoesNotTakeOffDropsTheConnection) {
    connectAndLogOn();
    // No receive tick runs: the worker queues up to its limit, then closes the connection.
    const Bytes flood(64 * 1024, 0x66);
    for (int i = 0; i < 16 && peer.sendBytes(flood); ++i) {
    }
    ASSERT_TRUE(waitForWorkerEnd(*wrapper->getSocket(), 30.0));
    EXPECT_TRUE(log.contains("received more than it can hold"));
    EXPECT_LE(wrapper->getRecvQueueBytes(), SocketDataWrapper::kMaxRecvQueueBytes);
    EXPECT_TRUE(peer.waitForClose());
    tick(20);
    EXPECT_EQ(errors.texts, std::vector<std::string>{kFailedText});
}

TEST_F(LoopbackConnectionTest, RefusedConnectionIsReportedToTheRoomListener) {
    RecordingListener listener;
    wrapper->setRoomListener(&listener);
    peer.closeListener();
    wrapper->connect();
    EXPECT_EQ(listener.connected, 1);
    ASSERT_TRUE(waitForWorkerEnd(*wrapper->getSocket()));
    tick(20);
    EXPECT_EQ(listener.lost, 1);
    EXPECT_TRUE(errors.texts.empty());
    wrapper->setRoomListener(nullptr);
}

TEST_F(LoopbackConnectionTest, DisconnectionEndsTheWorkerAtOnceAndReportsNothing) {
    connectAndLogOn();
    ASSERT_TRUE(waitForWorkerWait(*wrapper->getSocket()));
    wrapper->disConnection();
    ASSERT_TRUE(waitForWorkerEnd(*wrapper->getSocket(), 30.0)) << "the close woke the worker";
    EXPECT_EQ(wrapper->failures(), 1);
    EXPECT_EQ(log.count("select错误，网络断开"), 1u);
    EXPECT_TRUE(peer.waitForClose());
    tick(400);
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_FALSE(scheduler.isScheduled(wrapper.get(), "RemoteRecvData"));
}

TEST_F(LoopbackConnectionTest, ReleasingAConnectedLayerClosesItAndLeavesNothingBehind) {
    const long before = tw::Ref::liveCount();
    connectAndLogOn();
    ASSERT_TRUE(peer.sendPacket(1, 100, Bytes(8, 1)));
    wrapper->setResponseDelegate(nullptr);
    wrapper.reset();
    EXPECT_TRUE(peer.waitForClose());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_EQ(tw::Ref::liveCount(), before - 2) << "the wrapper and its socket, nothing else";
}

}  // namespace
