#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/net/RecordingSocketDelegate.h"
#include "tests/support/LoopbackPeer.h"

// What both socket clients, the game's and the bots', must do with the bytes once connected
// to a loopback peer, and the byte patterns that show a piece lost, doubled or moved.
namespace SocketExchange {
using Bytes = std::vector<std::uint8_t>;

// `size` bytes from `seed` on, repeating only every 251.
inline Bytes pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i % 251);
    return bytes;
}

// Queues `count` packets of `size` patterned bytes each; returns them joined, as the peer
// must receive them.
inline Bytes queuePackets(RecordingSocketDelegate& delegate, std::size_t count, std::size_t size) {
    Bytes joined;
    for (std::size_t i = 0; i < count; ++i) {
        const Bytes packet = pattern(size, static_cast<std::uint8_t>(i));
        delegate.queuePacket(packet);
        joined.insert(joined.end(), packet.begin(), packet.end());
    }
    return joined;
}

// An empty packet, 8 KiB and 10 bytes queued, then one `wake` of the socket: the empty one is
// taken but writes nothing, the others reach the peer whole and in order. Then what the peer
// sends reaches the delegate.
inline void expectPacketsWholeAndChunksAsReceived(LoopbackPeer& peer,
                                                  RecordingSocketDelegate& delegate,
                                                  const std::function<void()>& wake) {
    const Bytes big = pattern(8192, 3), small = pattern(10, 99);
    delegate.queuePacket({});
    delegate.queuePacket(big);
    delegate.queuePacket(small);
    wake();
    ASSERT_EQ(peer.waitForBytes(big.size() + small.size()), big.size() + small.size());
    Bytes expected = big;
    expected.insert(expected.end(), small.begin(), small.end());
    EXPECT_EQ(peer.rawBytes(), expected);

    ASSERT_TRUE(peer.sendBytes(pattern(300, 7)));
    ASSERT_TRUE(delegate.waitForBytes(300));
    const std::vector<char> got = delegate.received();
    EXPECT_EQ(Bytes(got.begin(), got.end()), pattern(300, 7));
}
}  // namespace SocketExchange
