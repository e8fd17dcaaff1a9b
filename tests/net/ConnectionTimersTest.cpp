/*
 * Moves a SocketDataWrapper through scheduler time to pin down when it sends keep-alives and when
 * it reports a lost connection. One timer ticks every 30 s and sends a link packet if the client
 * has sent nothing else since the last tick; the other ticks every 2 s and counts checks without
 * received data. A failure is only noted when it happens, and the next check tick tells the room
 * listener or, without one, raises the error notification. The remaining tests cover the start,
 * unusable hosts and the send queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/net/SocketDataWrapper.h"
#include "engine/core/Precondition.h"
#include "tests/net/PacketPipe.h"
#include "tests/net/Recorders.h"
#include "tests/support/LogCapture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A timeout, a refused message and an unusable host all report this same text; a timeout also has
// its own log line.
const std::string kFailedText = "服务器连接失败，请检查网络连接是否正常";

std::size_t countCommand(const std::vector<ServerPacketCodec::Packet>& packets, std::uint16_t main,
                         std::uint16_t sub) {
    std::size_t count = 0;
    for (const auto& packet : packets)
        count += packet.Command.wMainCmdID == main && packet.Command.wSubCmdID == sub;
    return count;
}

// A connection whose attempt has just been started (the timers run), with the logon sent.
class ConnectionTimersTest : public testing::Test {
  protected:
    void SetUp() override {
        // Both timers start at time 0, so their ticks fall on multiples of 30 s and 2 s.
        pipe.wrapper->socketClientDidConnectionSuccess();
        pipe.logon();
    }

    // Runs to `seconds`, with the server sending a link packet every 10 s so the connection
    // check stays quiet, and collects what the client sent meanwhile.
    std::vector<ServerPacketCodec::Packet> runWithServerChatter(double seconds) {
        std::vector<ServerPacketCodec::Packet> sent;
        // The argument is a point on the scheduler's clock, not a duration, so a later call
        // continues where the last one stopped. The 1e-6 absorbs rounding in the summed steps,
        // which could otherwise add another 10 s round.
        while (pipe.scheduler.time() + 1e-6 < seconds) {
            // The link packet arrives 0.05 s before each 10 s mark, clear of the ticks on it. At
            // most 5 checks pass between two packets, well below the 15 that mean a loss.
            pipe.runUntil(pipe.scheduler.time() + 10.0 - 0.05);
            pipe.deliver(pipe.serverPacket(0, 1));
            pipe.runUntil(pipe.scheduler.time() + 0.05);
            for (auto& packet : pipe.flushToServer()) sent.push_back(packet);
        }
        return sent;
    }

    // Declared before the pipe, so that log and errors are in place while it is constructed and
    // destroyed.
    tw::testing::LogCapture log;
    ServerErrorRecorder errors;
    PacketPipe pipe;
};

TEST_F(ConnectionTimersTest, KeepAliveGoesOutOnlyAfterAFullIntervalOfSilence) {
    // The logon counts as traffic: the 30 s tick sends nothing, the 60 s tick the first.
    std::vector<ServerPacketCodec::Packet> sent = runWithServerChatter(30.0);
    EXPECT_EQ(countCommand(sent, 0, 1), 0u);
    sent = runWithServerChatter(60.0);
    EXPECT_EQ(countCommand(sent, 0, 1), 1u);
    // The ticks at 90 s and 120 s both send: a keep-alive does not count as traffic for the next
    // tick, nor do the packets received every 10 s.
    sent = runWithServerChatter(120.0);
    EXPECT_EQ(countCommand(sent, 0, 1), 2u);
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(ConnectionTimersTest, SteadyChatterSuppressesKeepAlives) {
    std::vector<ServerPacketCodec::Packet> sent;
    for (int step = 1; step <= 12; ++step) {
        // Sent at the start of each 10 s step, so each 30 s interval holds three packets and none
        // of the four ticks up to 120 s finds silence.
        pipe.wrapper->SendData(100, 1);
        for (auto& packet : runWithServerChatter(step * 10.0)) sent.push_back(packet);
    }
    EXPECT_EQ(countCommand(sent, 100, 1), 12u);
    EXPECT_EQ(countCommand(sent, 0, 1), 0u);
}

TEST_F(ConnectionTimersTest, FifteenChecksWithoutDataReportTheLossOnce) {
    // The 14th check falls at 28 s, the 15th at 30 s.
    pipe.runUntil(28.0);
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_TRUE(pipe.wrapper->isConnected());
    pipe.runUntil(30.0);
    EXPECT_EQ(log.count("服务器超时，网络断开"), 1u);
    EXPECT_EQ(errors.texts, std::vector<std::string>{kFailedText});
    EXPECT_FALSE(pipe.wrapper->isConnected());
    pipe.runUntil(120.0);  // the checks stopped with the report
    EXPECT_EQ(errors.texts.size(), 1u);
    EXPECT_TRUE(pipe.flushToServer().empty()) << "no keep-alive after the loss";
}

TEST_F(ConnectionTimersTest, AnyReceivedPacketRestartsTheCount) {
    // A link packet is not dispatched but counts as data.
    pipe.runUntil(20.0);
    // Ten checks of 2 s have passed. Counting anew from 20 s, the 15th falls at 50 s, so 49.9 s is
    // still quiet.
    EXPECT_EQ(pipe.wrapper->getNoDataCount(), 10);
    pipe.deliver(pipe.serverPacket(0, 1));
    EXPECT_EQ(pipe.wrapper->getNoDataCount(), 0);
    pipe.runUntil(49.9);
    EXPECT_TRUE(errors.texts.empty());
    pipe.runUntil(50.0);
    EXPECT_EQ(errors.texts.size(), 1u);
    EXPECT_TRUE(pipe.handler->received.empty());
}

TEST_F(ConnectionTimersTest, RefusedMessageIsReportedWithinTwoSeconds) {
    pipe.handler->refusedMainCmd = 100;
    // Lies between the checks at 4 s and 6 s, so that closing and reporting can be told apart; the
    // report comes at 6 s.
    pipe.runUntil(5.05);
    pipe.deliver(pipe.serverPacket(100, 1, Bytes(4, 0)));
    EXPECT_FALSE(pipe.wrapper->isConnected());
    EXPECT_TRUE(errors.texts.empty()) << "reported by the next check tick, not at once";
    pipe.runUntil(5.05 + 2.0);
    EXPECT_EQ(errors.texts, std::vector<std::string>{kFailedText});
}

TEST_F(ConnectionTimersTest, RoomListenerHearsTheLossInsteadOfTheNotification) {
    RecordingListener listener;
    pipe.wrapper->setRoomListener(&listener);
    pipe.wrapper->socketClientDisconnectWithError();  // as the worker does when recv fails
    pipe.runUntil(2.0);
    EXPECT_EQ(listener.lost, 1);
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_TRUE(log.contains("socket Client 127.0.0.1:7601 Disconnect With Error"));
    // The listener is a local and is destroyed before the fixture's pipe, so the wrapper must let
    // go of its pointer first.
    pipe.wrapper->setRoomListener(nullptr);
}

TEST_F(ConnectionTimersTest, DisconnectionByTheClientIsSilent) {
    RecordingListener listener;
    pipe.wrapper->setRoomListener(&listener);
    pipe.runUntil(10.0);
    pipe.wrapper->SendData(100, 1);
    // Has to come before the worker's error, which is then taken as the result of the client's own
    // close. The run to 100 s passes three keep-alive ticks and far more than 15 checks, so a
    // timer still acting would show.
    pipe.wrapper->disConnection();
    pipe.wrapper->socketClientDisconnectWithError();  // the worker's failure on the closed socket
    pipe.runUntil(100.0);
    EXPECT_EQ(listener.lost, 0);
    EXPECT_TRUE(errors.texts.empty());
    EXPECT_TRUE(pipe.flushToServer().empty()) << "queued packets and keep-alives are dropped";
    pipe.wrapper->setRoomListener(nullptr);
}

TEST(ConnectionStartTest, RoomListenerHearsTheStart) {
    tw::testing::LogCapture log;
    tw::Scheduler scheduler;
    auto wrapper =
        tw::RefPtr<SocketDataWrapper>::adopt(new SocketDataWrapper("10.1.2.3", 8000, &scheduler));
    RecordingListener listener;
    wrapper->setRoomListener(&listener);
    wrapper->socketClientDidConnectionSuccess();
    EXPECT_EQ(listener.connected, 1);
    EXPECT_TRUE(log.contains("socket Client 10.1.2.3:8000 DidConnection Success"));
    EXPECT_TRUE(scheduler.isScheduled(wrapper.get(), "keepAlive"));
    EXPECT_TRUE(scheduler.isScheduled(wrapper.get(), "IsConnection"));
    wrapper->setRoomListener(nullptr);
    // Released by hand while the scheduler is still alive, so that its remaining timers can be
    // counted.
    wrapper.reset();
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "a destroyed layer leaves no timers behind";
}

TEST(ConnectionStartTest, MissingHostIsReportedDuringConstruction) {
    const std::string tooLong(300, 'h');
    for (const char* host : {static_cast<const char*>(nullptr), "", tooLong.c_str()}) {
        SCOPED_TRACE(host ? std::to_string(std::string(host).size()) : "null");
        tw::testing::LogCapture log;
        // Must exist before the wrapper, since the report comes from inside the constructor. The
        // scheduler is never advanced, so no check tick can be the source.
        ServerErrorRecorder errors;
        tw::Scheduler scheduler;
        auto wrapper =
            tw::RefPtr<SocketDataWrapper>::adopt(new SocketDataWrapper(host, 7601, &scheduler));
        EXPECT_FALSE(wrapper->isConnected());
        EXPECT_EQ(errors.texts, std::vector<std::string>{kFailedText});
    }
}

TEST(SendDataTest, OversizedOrMissingPayloadIsRefused) {
    PacketPipe pipe;
    std::vector<std::uint8_t> payload(SOCKET_MAX_PAYLOAD + 1, 1);
    tw::PreconditionCapture capture;
    // One byte over the limit, then a null pointer with size 4. With the capture in place both are
    // recorded and nothing is queued; null with size 0 would meet the second condition.
    pipe.wrapper->SendData(1, 2, payload.data(), static_cast<unsigned short>(payload.size()));
    pipe.wrapper->SendData(1, 2, nullptr, 4);
    EXPECT_TRUE(capture.contains("wDataSize <= SOCKET_MAX_PAYLOAD"));
    EXPECT_TRUE(capture.contains("pData != nullptr || wDataSize == 0"));
    EXPECT_FALSE(pipe.wrapper->getSocketSendData());
    EXPECT_EQ(capture.reports().at(0).source, "Classes/SocketDataWrapper");

    // The largest payload goes out, initial key and all, and the server reads it.
    pipe.wrapper->SendData(1, 2, payload.data(), SOCKET_MAX_PAYLOAD);
    auto packets = pipe.flushToServer();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].Payload.size(), SOCKET_MAX_PAYLOAD);
}

TEST(SendDataTest, PacketsLeaveInOrderEachOnce) {
    PacketPipe pipe;
    for (std::uint16_t sub = 1; sub <= 5; ++sub) pipe.wrapper->SendData(2, sub);
    // One flush takes all five packets; the sub numbers show their order, and the count shows that
    // none is lost or repeated.
    auto packets = pipe.flushToServer();
    ASSERT_EQ(packets.size(), 5u);
    for (std::uint16_t sub = 1; sub <= 5; ++sub) EXPECT_EQ(packets[sub - 1].Command.wSubCmdID, sub);
    EXPECT_FALSE(pipe.wrapper->getSocketSendData());
}

}  // namespace
