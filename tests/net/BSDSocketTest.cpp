#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <vector>

#include "Classes/net/BSDSocket.h"
#include "engine/core/Ref.h"
#include "tests/net/RecordingSocketDelegate.h"
#include "tests/net/SocketExchange.h"
#include "tests/net/WorkerWait.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPeer.h"

namespace {

using SocketExchange::Bytes;
using Events = std::vector<std::string>;

// A socket client with its delegate, connected to a loopback peer, worker running.
class BSDSocketTest : public testing::Test {
  protected:
    void SetUp() override {
        socket = tw::RefPtr<BSDSocket>::adopt(new BSDSocket());
        socket->setDelegate(&delegate);
    }
    void TearDown() override { socket.reset(); }

    // With a minute's idle wait, whatever the worker does within a test's wait it was woken
    // for: by traffic, a queued packet's wake-up or a close.
    void connectToPeer() {
        socket->setIdleWaitMilliseconds(kMinuteIdleWait);
        socket->doconnect("127.0.0.1", peer.port());
        ASSERT_TRUE(socket->startWorker());
        ASSERT_TRUE(peer.acceptClient());
    }

    tw::testing::LogCapture log;
    LoopbackPeer peer;
    RecordingSocketDelegate delegate;
    tw::RefPtr<BSDSocket> socket;
};

TEST(BSDSocketResolveTest, ResolvesDottedAndNamedHosts) {
    struct Case {
        const char* host;
        std::uint32_t hostOrder;
    };
    for (const Case& c : {Case{"127.0.0.1", 0x7F000001u}, Case{"10.20.30.40", 0x0A141E28u},
                          Case{"localhost", 0x7F000001u}, Case{"no-such-host.invalid", 0xFFFFFFFFu},
                          Case{"", 0xFFFFFFFFu}, Case{nullptr, 0xFFFFFFFFu}}) {
        SCOPED_TRACE(c.host ? c.host : "null");
        EXPECT_EQ(ntohl(BSDSocket::name_resolve(c.host)), c.hostOrder);
    }
}

TEST_F(BSDSocketTest, ChunksArriveAsReceivedAndPacketsAreWrittenWhole) {
    connectToPeer();
    EXPECT_EQ(delegate.events(), Events{"connected"});
    ASSERT_TRUE(waitForWorkerWait(*socket));
    SocketExchange::expectPacketsWholeAndChunksAsReceived(peer, delegate,
                                                          [this] { socket->wakeUp(); });
}

TEST(BSDSocketSlowPeerTest, ASlowReaderGetsEveryByteInOrder) {
    // Small buffers at both ends and a peer that does not read at first: a packet only goes
    // out in pieces, finished by further sends once there is room again.
    tw::testing::LogCapture log;
    LoopbackPeer peer(4096);
    RecordingSocketDelegate delegate;
    auto socket = tw::RefPtr<BSDSocket>::adopt(new BSDSocket());
    socket->setDelegate(&delegate);
    socket->doconnect("127.0.0.1", peer.port());
    socket->setIdleWaitMilliseconds(kMinuteIdleWait);
    const int sendBuffer = 4096;
    ::setsockopt(socket->getSocket(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof(sendBuffer));
    ASSERT_TRUE(socket->startWorker());
    ASSERT_TRUE(peer.acceptClient());
    const Bytes expected = SocketExchange::queuePackets(delegate, 100, 8000);
    socket->wakeUp();
    // The peer reads nothing until the worker waits for room to send: every further piece
    // then goes out only because the peer made room.
    ASSERT_TRUE(waitForWorkerWait(*socket));
    ASSERT_EQ(peer.waitForBytes(expected.size(), 30.0), expected.size());
    EXPECT_TRUE(peer.rawBytes() == expected);
    EXPECT_EQ(delegate.events(), Events{"connected"});
}

TEST_F(BSDSocketTest, PeerClosingIsAReceiveFailure) {
    connectToPeer();
    peer.closeClient();
    ASSERT_TRUE(delegate.waitForEvent("lost"));
    ASSERT_TRUE(waitForWorkerEnd(*socket));
    EXPECT_EQ(delegate.events(), (Events{"connected", "lost"}));
    EXPECT_TRUE(log.contains("接收错误，网络断开"));
    EXPECT_EQ(socket->getSocket(), -1);
}

TEST_F(BSDSocketTest, ClosingWhileTheWorkerWaitsEndsItAtOnce) {
    connectToPeer();
    ASSERT_TRUE(waitForWorkerWait(*socket));
    socket->Close();
    socket->Close();
    ASSERT_TRUE(waitForWorkerEnd(*socket, 30.0));
    EXPECT_EQ(delegate.events(), (Events{"connected", "lost"}));
    EXPECT_EQ(log.count("select错误，网络断开"), 1u);
    EXPECT_EQ(socket->getSocket(), -1);
    EXPECT_TRUE(peer.waitForClose());
    socket->Close();
    EXPECT_FALSE(socket->startWorker()) << "one socket serves one connection attempt";
}

TEST_F(BSDSocketTest, FailedAttemptsStillStartThenReportTheLoss) {
    // {host, whether to use a port nobody listens on, expected log line}
    struct Case {
        const char* host;
        const char* logLine;
    };
    int closedPort;
    {
        LoopbackPeer gone;
        closedPort = gone.port();
    }
    for (const Case& c :
         {Case{"127.0.0.1", "接收错误，网络断开"},
          Case{"no-such-host.invalid", "Could not connect to server:255.255.255.255"}}) {
        SCOPED_TRACE(c.host);
        tw::testing::LogCapture attemptLog;
        RecordingSocketDelegate attempt;
        auto client = tw::RefPtr<BSDSocket>::adopt(new BSDSocket());
        client->setDelegate(&attempt);
        client->doconnect(c.host, closedPort);
        EXPECT_EQ(attempt.events(), Events{"connected"});
        ASSERT_TRUE(client->startWorker());
        ASSERT_TRUE(waitForWorkerEnd(*client));
        EXPECT_EQ(attempt.events(), (Events{"connected", "lost"}));
        EXPECT_TRUE(attemptLog.contains(c.logLine));
    }
}

TEST_F(BSDSocketTest, ClosingANeverOpenedSocketDoesNothing) {
    socket->Close();
    socket->Close();
    EXPECT_EQ(socket->getSocket(), -1);
    EXPECT_FALSE(socket->startWorker());
    EXPECT_TRUE(delegate.events().empty());
}

TEST_F(BSDSocketTest, ReleasingTheSocketStopsAndJoinsItsWorker) {
    const long before = tw::Ref::liveCount();
    connectToPeer();
    socket.reset();
    EXPECT_TRUE(peer.waitForClose());
    EXPECT_EQ(tw::Ref::liveCount(), before - 1);
}

}  // namespace
