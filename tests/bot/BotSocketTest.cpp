// The bots' event-loop socket against a loopback peer: it tells its delegate what the game's
// worker-thread socket tells, in the same order, and writes the delegate's packets whole and
// in order. The loop runs on its own thread; every call on the socket is made there.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "apps/tilewright-bot/BotSocket.h"
#include "tests/net/RecordingSocketDelegate.h"
#include "tests/net/SocketExchange.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPeer.h"

namespace {

using SocketExchange::Bytes;
using Events = std::vector<std::string>;

class BotSocketTest : public testing::Test {
  protected:
    void SetUp() override {
        socket = tw::RefPtr<BotSocket>::adopt(new BotSocket(context));
        socket->setDelegate(&delegate);
        loop = std::thread([this] { context.run(); });
    }

    // Runs `call` on the loop's thread and returns once it has run.
    template <class Call>
    auto onLoop(Call call) {
        std::packaged_task<decltype(call())()> task(std::move(call));
        auto result = task.get_future();
        asio::post(context, [&task] { task(); });
        return result.get();
    }
    void TearDown() override {
        onLoop([this] {
            socket->setDelegate(nullptr);
            socket.reset();
        });
        work.reset();
        loop.join();
    }
    void connectTo(int port) {
        onLoop([&] {
            socket->doconnect("127.0.0.1", port);
            return socket->startWorker();
        });
    }

    tw::testing::LogCapture log;
    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    RecordingSocketDelegate delegate;
    tw::RefPtr<BotSocket> socket;
    std::thread loop;
};

TEST_F(BotSocketTest, ChunksArriveAsReceivedAndPacketsAreWrittenWholeInOrder) {
    LoopbackPeer peer;
    connectTo(peer.port());
    ASSERT_TRUE(peer.acceptClient());
    EXPECT_EQ(delegate.events(), Events{"connected"});
    SocketExchange::expectPacketsWholeAndChunksAsReceived(
        peer, delegate, [this] { onLoop([this] { socket->wakeUp(); }); });
}

// Packets queued before the connection is made wait for it, and a peer that reads slowly
// still gets every byte in order.
TEST_F(BotSocketTest, PacketsQueuedEarlyOrForASlowReaderAllArriveInOrder) {
    LoopbackPeer peer(4096);
    const Bytes expected = SocketExchange::queuePackets(delegate, 100, 8000);
    onLoop([&] {
        socket->doconnect("127.0.0.1", peer.port());
        socket->wakeUp();
        return socket->startWorker();
    });
    ASSERT_TRUE(peer.acceptClient());
    ASSERT_EQ(peer.waitForBytes(expected.size(), 30.0), expected.size());
    EXPECT_TRUE(peer.rawBytes() == expected);
    EXPECT_EQ(delegate.events(), Events{"connected"});
}

// How a connection ends, and what the delegate hears: a loss once, for a started socket.
TEST_F(BotSocketTest, ALossIsToldOnceWhateverEndsTheConnection) {
    enum class End { PeerCloses, ClosedTwice, Refused };
    for (End end : {End::PeerCloses, End::ClosedTwice, End::Refused}) {
        SCOPED_TRACE(static_cast<int>(end));
        RecordingSocketDelegate told;
        auto one = onLoop([&] {
            auto made = tw::RefPtr<BotSocket>::adopt(new BotSocket(context));
            made->setDelegate(&told);
            return made;
        });
        LoopbackPeer peer;
        if (end == End::Refused) peer.closeListener();
        ASSERT_TRUE(onLoop([&] {
            one->doconnect("127.0.0.1", peer.port());
            return one->startWorker();
        }));
        if (end == End::PeerCloses) {
            ASSERT_TRUE(peer.acceptClient());
            peer.closeClient();
        } else if (end == End::ClosedTwice) {
            ASSERT_TRUE(peer.acceptClient());
            onLoop([&] {
                one->Close();
                one->Close();
            });
            EXPECT_TRUE(peer.waitForClose());
        }
        ASSERT_TRUE(told.waitForEvent("lost"));
        onLoop([&] {
            EXPECT_FALSE(one->startWorker()) << "one socket serves one connection attempt";
            one->Close();
            one->setDelegate(nullptr);
        });
        EXPECT_EQ(told.events(), (Events{"connected", "lost"}));
        onLoop([&] { one.reset(); });
    }
}

// A socket that never started tells no loss when closed; a host that cannot be resolved
// cannot start, and the owner reports that itself.
TEST_F(BotSocketTest, UnstartedOrUnresolvableSocketsTellNoLoss) {
    LoopbackPeer peer;
    onLoop([&] {
        socket->doconnect("127.0.0.1", peer.port());
        socket->Close();
    });
    auto unresolved = onLoop([&] {
        auto made = tw::RefPtr<BotSocket>::adopt(new BotSocket(context));
        made->setDelegate(&delegate);
        made->doconnect("no-such-host.invalid", 7602);
        EXPECT_FALSE(made->startWorker());
        made->setDelegate(nullptr);
        return made;
    });
    // Whatever the loop still had to run for either socket has run once this returns.
    onLoop([&] { unresolved.reset(); });
    EXPECT_EQ(delegate.events(), (Events{"connected", "connected"}));
    EXPECT_TRUE(log.contains("Could not connect to server:no-such-host.invalid"));
}

}  // namespace
