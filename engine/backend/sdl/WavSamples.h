#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tw {

// Where a WAV file's samples lie and what they are, from its RIFF chunks: a file already at
// the audio device's format is then played from its own bytes, with no conversion and no copy.
struct WavSamples {
    static constexpr int kPcm = 1;  // the format tag of plain integer samples

    int formatTag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::size_t offset = 0;  // of the first sample byte in the file
    std::size_t size = 0;    // bytes of whole sample frames

    // The samples of a well-formed RIFF WAVE file (a "fmt " chunk and a "data" chunk that ends
    // within the file); nothing for anything else.
    static std::optional<WavSamples> find(const std::vector<char>& file);
};

}  // namespace tw
