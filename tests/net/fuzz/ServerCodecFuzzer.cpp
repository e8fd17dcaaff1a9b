// libFuzzer target: arbitrary client bytes through the server end's packet codec, read in
// pieces whose size the first input byte chooses; once it knows a key it also encodes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/codec/ServerPacketCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    ServerPacketCodec codec;
    std::vector<ServerPacketCodec::Packet> packets;
    for (std::size_t at = 1; at < size; at += piece) {
        std::size_t length = size - at < piece ? size - at : piece;
        if (!codec.feed(data + at, length, packets)) break;
    }
    if (codec.hasKey()) codec.encode(1, 100, data, static_cast<std::uint16_t>(size % 8000));
    return 0;
}
