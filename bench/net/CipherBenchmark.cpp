/*
 * Measures enciphering plus deciphering of one packet in memory, once for each direction. Both
 * benchmarks first build a CipherPair, whose constructor passes one packet from client to server,
 * and then send packets of one size through the same pair, so the keying is not part of the timed
 * loop.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "Classes/net/InitialKey.h"
#include "Classes/wire/ByteOrder.h"
#include "Classes/wire/PacketCipher.h"
#include "server/codec/ServerCipher.h"

namespace {

// One client connection and its server end, keyed by the client's first packet.
struct CipherPair {
    // The first packet has to go from client to server, since the server end takes its key from
    // it.
    CipherPair() {
        std::array<std::uint8_t, 8192> buffer{};
        std::uint16_t wire = client.EncryptBuffer(buffer.data(), 48, 8192);
        server.DecryptClientPacket(buffer.data(), wire);
    }
    PacketCipher client{InitialKey::make};
    ServerCipher server;
};

// Server enciphers, client deciphers: the receive direction of every game message.
void BM_ServerToClientRoundTrip(benchmark::State& state) {
    const auto payload = static_cast<std::uint16_t>(state.range(0));
    CipherPair pair;
    std::array<std::uint8_t, 8192> buffer{};
    for (auto _ : state) {
        // The same buffer serves all passes, and only these two bytes are set again; the payload
        // is whatever the previous pass left there.
        ByteOrder::store16(buffer.data() + 4, 100);
        std::uint16_t wire = pair.server.EncryptServerPacket(
            buffer.data(), static_cast<std::uint16_t>(8 + payload), 8192);
        benchmark::DoNotOptimize(pair.client.CrevasseBuffer(buffer.data(), wire));
        benchmark::ClobberMemory();
    }
    // A pass counts its bytes once although they are both enciphered and deciphered: 152 for a
    // payload of 144.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (8 + payload));
}
// The largest payload makes 8 + 8176 = 8184 bytes, within the 8192 of the buffer.
BENCHMARK(BM_ServerToClientRoundTrip)->Arg(4)->Arg(144)->Arg(1024)->Arg(8176);

// Client enciphers, server deciphers: the send direction.
void BM_ClientToServerRoundTrip(benchmark::State& state) {
    const auto payload = static_cast<std::uint16_t>(state.range(0));
    CipherPair pair;
    std::array<std::uint8_t, 8192> buffer{};
    for (auto _ : state) {
        ByteOrder::store16(buffer.data() + 4, 100);
        std::uint16_t wire =
            pair.client.EncryptBuffer(buffer.data(), static_cast<std::uint16_t>(8 + payload), 8192);
        benchmark::DoNotOptimize(pair.server.DecryptClientPacket(buffer.data(), wire));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (8 + payload));
}
BENCHMARK(BM_ClientToServerRoundTrip)->Arg(4)->Arg(144)->Arg(1024)->Arg(8172);

}  // namespace
