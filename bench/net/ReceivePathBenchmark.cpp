/*
 * Times the two receiving ends on prepared streams of kPackets enciphered packets, without a
 * network. For the client, ReceiveSetup keys a SocketDataWrapper and a server codec to each other,
 * and the chunks then go through the wrapper to a counting handler. For the server, a PacketCipher
 * produces the stream and a ServerPacketCodec cuts it up. Streams are built while the timer is
 * paused.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "Classes/net/InitialKey.h"
#include "Classes/net/SocketDataWrapper.h"
#include "Classes/wire/PacketCipher.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "server/codec/ServerPacketCodec.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Does no work beyond counting, so the figures show the packet layer and not a handler. The count
// also proves that no packet was lost.
class CountingHandler : public ClientReponseDelegate {
  public:
    bool OnEventTCPSocketReadWithCommand(CMD_Command, void*, std::uint16_t) override {
        ++dispatched;
        return true;
    }
    std::int64_t dispatched = 0;
};

constexpr int kPackets = 1000;

// A fresh unconnected packet layer keyed by its logon, and the server's stream of kPackets
// packets of `payload` bytes cut into chunks of `chunk` bytes (0: one packet per chunk).
struct ReceiveSetup {
    ReceiveSetup(std::uint16_t payload, std::size_t chunk) {
        wrapper = tw::RefPtr<SocketDataWrapper>::adopt(
            new SocketDataWrapper("127.0.0.1", 7601, &scheduler));
        handler = tw::RefPtr<CountingHandler>::adopt(new CountingHandler());
        wrapper->setResponseDelegate(handler.get());
        std::uint8_t logon[40] = {};
        wrapper->SendData(1, 2, logon, sizeof(logon));
        std::vector<ServerPacketCodec::Packet> ignored;
        // The logon is taken back from the wrapper and fed straight to the server codec, which
        // needs it for its key before it can encode anything.
        tw::RefPtr<SocketData> first = wrapper->getSocketSendData();
        server.feed(first->getData(), first->getLength(), ignored);

        Bytes body(payload, 0x5A);
        Bytes stream;
        for (int i = 0; i < kPackets; ++i) {
            Bytes packet = server.encode(100, 1, body.data(), payload);
            // With chunk 0 the chunks follow the packet boundaries; otherwise the joined stream is
            // cut below.
            if (chunk == 0) chunks.push_back(packet);
            stream.insert(stream.end(), packet.begin(), packet.end());
        }
        bytes = static_cast<std::int64_t>(stream.size());
        // A stream of 20000 bytes in chunks of 8192 gives 8192, 8192 and 3616. The test for 0 is
        // needed because a step of 0 would never reach the end.
        for (std::size_t at = 0; chunk != 0 && at < stream.size(); at += chunk)
            chunks.emplace_back(stream.begin() + at,
                                stream.begin() + std::min(stream.size(), at + chunk));
    }
    // Members go in reverse order, handler before wrapper, so the delegate is cleared while the
    // handler still exists.
    ~ReceiveSetup() { wrapper->setResponseDelegate(nullptr); }

    // Declared before the wrapper, which is given its address, and so destroyed after it.
    tw::Scheduler scheduler;
    tw::RefPtr<SocketDataWrapper> wrapper;
    tw::RefPtr<CountingHandler> handler;
    ServerPacketCodec server;
    std::vector<Bytes> chunks;
    std::int64_t bytes = 0;
};

// Chunks as the worker queues them, taken off by receive ticks, cut, deciphered, dispatched.
void BM_ReceivePath(benchmark::State& state) {
    // Drops log output during the run, so that writing it is not timed; the previous sink is put
    // back at the end.
    tw::LogSink previous = tw::setLogSink([](const std::string&) {});
    const auto payload = static_cast<std::uint16_t>(state.range(0));
    const auto chunk = static_cast<std::size_t>(state.range(1));
    std::int64_t packets = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The stream is enciphered for this one connection, so wrapper and stream are made anew
        // together in each pass.
        auto setup = std::make_unique<ReceiveSetup>(payload, chunk);
        state.ResumeTiming();
        for (const Bytes& piece : setup->chunks) {
            setup->wrapper->socketDidReadData(reinterpret_cast<const char*>(piece.data()),
                                              static_cast<int>(piece.size()));
            // One tick follows each chunk and none comes after the last, so all packets must have
            // been dispatched by then to pass the check below.
            setup->wrapper->RemoteRecvData();
        }
        state.PauseTiming();
        // A run that lost packets would seem faster than it is, so it is reported as an error
        // instead of a time.
        if (setup->handler->dispatched != kPackets) state.SkipWithError("packets were lost");
        packets += setup->handler->dispatched;
        bytes += setup->bytes;
        // Destroyed before the timer resumes, to keep the teardown out of the figures.
        setup.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(packets);
    state.SetBytesProcessed(bytes);
    tw::setLogSink(previous);
}
// {payload, chunk size}: one packet per chunk, and 8192-byte chunks that split packets.
BENCHMARK(BM_ReceivePath)
    ->Args({20, 0})
    ->Args({20, 8192})
    ->Args({144, 0})
    ->Args({144, 8192})
    ->Args({4000, 8192})
    ->Unit(benchmark::kMicrosecond);

// The server end reading a client's stream in 4096-byte reads.
void BM_ServerCodecFeed(benchmark::State& state) {
    const auto payload = static_cast<std::uint16_t>(state.range(0));
    std::int64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Client and codec both start afresh in each pass, as the codec must read the stream from
        // the client's first packet on.
        PacketCipher client{InitialKey::make};
        Bytes stream;
        std::array<std::uint8_t, 8192> buffer{};
        for (int i = 0; i < kPackets; ++i) {
            std::uint16_t wire =
                client.EncryptBuffer(buffer.data(), static_cast<std::uint16_t>(8 + payload), 8192);
            stream.insert(stream.end(), buffer.begin(), buffer.begin() + wire);
        }
        ServerPacketCodec codec;
        std::vector<ServerPacketCodec::Packet> packets;
        // Room for every packet in advance keeps the growth of the vector out of the timing.
        packets.reserve(kPackets);
        state.ResumeTiming();
        // The cuts ignore packet boundaries, so the codec has to keep the start of a split packet
        // until the next read.
        for (std::size_t at = 0; at < stream.size(); at += 4096)
            codec.feed(stream.data() + at, std::min<std::size_t>(4096, stream.size() - at),
                       packets);
        benchmark::DoNotOptimize(packets.data());
        bytes += static_cast<std::int64_t>(stream.size());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ServerCodecFeed)->Arg(20)->Arg(144)->Unit(benchmark::kMicrosecond);

}  // namespace
