/*
 * Walks the chunks of a RIFF file held in memory and reports where the sample bytes lie, copying
 * none of them. The walk in find() fills one WavSamples from the format chunk, then adds the
 * offset and size from the data chunk and stops there. The format must come first, since the size
 * is cut to frames computed from it.
 */
#include "engine/backend/sdl/WavSamples.h"

#include <cstring>

namespace tw {

namespace {

constexpr std::size_t kChunkHeader = 8;  // four-letter id, then the size in little endian
constexpr std::size_t kFormatSize = 16;  // the fields of "fmt " every WAV file has

std::uint32_t littleEndian(const char* at, int bytes) {
    std::uint32_t value = 0;
    // The cast to unsigned stops a byte above 127 from sign-extending: 44 AC 00 00 in hex gives
    // 44100.
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(at[i]);
    return value;
}

bool readFormat(const char* fmt, WavSamples& samples) {
    samples.formatTag = static_cast<int>(littleEndian(fmt, 2));
    samples.channels = static_cast<int>(littleEndian(fmt + 2, 2));
    samples.sampleRate = static_cast<int>(littleEndian(fmt + 4, 4));
    samples.bitsPerSample = static_cast<int>(littleEndian(fmt + 14, 2));
    return samples.channels > 0 && samples.bitsPerSample > 0 && samples.bitsPerSample % 8 == 0;
}

}  // namespace

std::optional<WavSamples> WavSamples::find(const std::vector<char>& file) {
    const char* bytes = file.data();
    if (file.size() < 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WavSamples samples;
    bool haveFormat = false;
    std::size_t at = 12;
    // The skipped pad byte can put at one past the end, where the subtraction alone would wrap
    // round.
    while (at <= file.size() && file.size() - at >= kChunkHeader) {
        const char* chunk = bytes + at;
        const std::size_t size = littleEndian(chunk + 4, 4);
        const std::size_t body = at + kChunkHeader;
        if (size > file.size() - body) return std::nullopt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < kFormatSize || !readFormat(bytes + body, samples)) return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return std::nullopt;
            const std::size_t frame =
                static_cast<std::size_t>(samples.channels) * (samples.bitsPerSample / 8);
            samples.offset = body;
            // A trailing partial frame is dropped: 10 bytes of 16-bit stereo, at 4 a frame, leave
            // 8.
            samples.size = size - size % frame;
            return samples;
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return std::nullopt;
}

}  // namespace tw
