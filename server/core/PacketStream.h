#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/codec/ServerPacketCodec.h"

namespace tw::server {

using Packet = ServerPacketCodec::Packet;

// The wire format as one connection's reader and writer see it: the client's bytes in any
// chunking become whole deciphered packets, and a command with its payload becomes the
// enciphered bytes to write. It wraps the codec shared with the client's packet layer, so
// both ends frame, check and encipher alike. Once the client breaks the format the stream
// stays broken and the connection is to be closed.
class PacketStream {
  public:
    // Appends the packets the bytes complete; false once the stream is broken.
    bool feed(const std::uint8_t* data, std::size_t length, std::vector<Packet>& packets) {
        return m_codec.feed(data, length, packets);
    }
    // Empty before the client's first packet (no key yet) or for a payload too large.
    std::vector<std::uint8_t> encode(std::uint16_t mainCmd, std::uint16_t subCmd, const void* data,
                                     std::uint16_t size) {
        return m_codec.encode(mainCmd, subCmd, data, size);
    }
    bool hasKey() const { return m_codec.hasKey(); }
    std::size_t pendingBytes() const { return m_codec.pendingBytes(); }

  private:
    ServerPacketCodec m_codec;
};

}  // namespace tw::server
