#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw::resources {

// Readers for the three resource formats, strict enough to tell a broken or mislabelled
// file from a good one. Each returns nothing and sets `error` when the bytes are not a
// well-formed file of that kind.

std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path);

struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
};
std::optional<PngHeader> readPngHeader(const std::vector<uint8_t>& bytes, std::string& error);

struct WavClip {
    uint16_t format = 0;  // 1 = integer PCM
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    std::vector<int16_t> samples;  // for 16-bit PCM, channel-interleaved
    double seconds() const;
    double peak() const;  // 0..1 of full scale
    double rms() const;   // 0..1 of full scale
};
std::optional<WavClip> readWav(const std::vector<uint8_t>& bytes, std::string& error);

// Walks an MP3 from the first frame to the last (skipping ID3 tags), checking that the
// frames follow each other without gaps.
struct Mp3Stream {
    int frames = 0;
    uint32_t sampleRate = 0;
    int channels = 0;
    double seconds = 0;
};
std::optional<Mp3Stream> walkMp3(const std::vector<uint8_t>& bytes, std::string& error);

// A decoded picture, 8-bit RGBA rows from the top.
struct Rgba {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
    uint8_t alpha(uint32_t x, uint32_t y) const { return pixels[(y * width + x) * 4 + 3]; }
};
std::optional<Rgba> decodePng(const std::string& path, std::string& error);

}  // namespace tw::resources
