/*
 * Builds small WAVE files in memory, byte by byte, and checks what WavSamples::find reports about
 * them. The helpers nest: put writes a number, format and chunk use it to make a chunk's body and
 * frame, and riff wraps the joined chunks in the file header. Sizes are passed in separately from
 * the contents, so a test can make a file that contradicts itself. The last test reads a real
 * effect from the resource directory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backend/sdl/WavSamples.h"

namespace tw {
namespace {

// Writes the lowest byte first, as RIFF wants: the value 16 in 4 bytes becomes 16, 0, 0, 0.
void put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

// The id must have at least four characters, of which four are copied. No padding is added, so a
// caller with an odd size puts the extra byte into the body itself and leaves it out of the
// declared size.
void chunk(std::vector<char>& out, const char* id, const std::vector<char>& body,
           std::uint32_t declared) {
    out.insert(out.end(), id, id + 4);
    put(out, declared, 4);
    out.insert(out.end(), body.begin(), body.end());
}

// The result is 16 bytes long. For 1 channel at 22050 Hz and 16 bits, the byte rate is 22050 * 1 *
// 16 / 8 = 44100 and a frame is 2 bytes.
std::vector<char> format(int channels, int rate, int bits) {
    std::vector<char> fmt;
    put(fmt, WavSamples::kPcm, 2);
    put(fmt, static_cast<std::uint32_t>(channels), 2);
    put(fmt, static_cast<std::uint32_t>(rate), 4);
    put(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    put(fmt, static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(fmt, static_cast<std::uint32_t>(bits), 2);
    return fmt;
}

// A RIFF WAVE file of the given chunks (each appended by `chunk`).
std::vector<char> riff(const std::vector<char>& chunks) {
    std::vector<char> file{'R', 'I', 'F', 'F'};
    // The RIFF size counts the WAVE tag and the chunks, but not the 8 bytes before them.
    put(file, static_cast<std::uint32_t>(4 + chunks.size()), 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E'});
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

TEST(WavSamplesTest, FindsTheSamplesPastOtherChunksAndTheirPadding) {
    std::vector<char> chunks;
    chunk(chunks, "fmt ", format(1, 22050, 16), 16);
    chunk(chunks, "LIST", {'a', 'b', 'c', 0}, 3);       // odd size, padded to 4
    chunk(chunks, "data", std::vector<char>(7, 1), 7);  // a half frame at the end is left out
    const std::vector<char> file = riff(chunks);
    const auto samples = WavSamples::find(file);
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->formatTag, WavSamples::kPcm);
    EXPECT_EQ(samples->channels, 1);
    EXPECT_EQ(samples->sampleRate, 22050);
    EXPECT_EQ(samples->bitsPerSample, 16);
    // The data chunk comes last: the file has 12 + 24 + 12 + 15 = 63 bytes, so the samples start
    // at 56. A reader that ignored the padding of LIST would look for the next chunk one byte
    // early.
    EXPECT_EQ(samples->offset, file.size() - 7);
    EXPECT_EQ(samples->size, 6u);
}

TEST(WavSamplesTest, MalformedFilesHaveNoSamples) {
    const std::vector<char> fmt = format(2, 44100, 16);
    struct Case {
        const char* what;
        std::vector<char> file;
    };
    std::vector<Case> cases;
    {
        std::vector<char> c;
        chunk(c, "fmt ", fmt, 16);
        chunk(c, "data", std::vector<char>(8, 0), 9000);
        cases.push_back({"data past the end", riff(c)});
    }
    {
        std::vector<char> c;
        chunk(c, "data", std::vector<char>(8, 0), 8);
        chunk(c, "fmt ", fmt, 16);
        cases.push_back({"data before its format", riff(c)});
    }
    {
        std::vector<char> c;
        // Twelve bytes end after the byte rate, so the frame size and the bits per sample are
        // absent.
        chunk(c, "fmt ", std::vector<char>(fmt.begin(), fmt.begin() + 12), 12);
        chunk(c, "data", std::vector<char>(8, 0), 8);
        cases.push_back({"format too short", riff(c)});
    }
    {
        std::vector<char> c;
        chunk(c, "fmt ", fmt, 16);
        chunk(c, "LIST", {'x'}, 1);  // its padding byte would lie past the end
        cases.push_back({"no data chunk", riff(c)});
    }
    {
        std::vector<char> c;
        // Without channels a frame has no bytes, so the data cannot be divided into frames.
        chunk(c, "fmt ", format(0, 22050, 16), 16);
        chunk(c, "data", std::vector<char>(8, 0), 8);
        cases.push_back({"no channels", riff(c)});
    }
    // Longer than the 12-byte RIFF header, so it is the contents that must be refused, not the
    // length.
    cases.push_back({"an MP3 file", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    cases.push_back({"empty", {}});
    for (const Case& c : cases) EXPECT_FALSE(WavSamples::find(c.file)) << c.what;
}

TEST(WavSamplesTest, TheGamesEffectsAreAtTheFormatTheMixerOpens) {
    std::ifstream in(std::string(TW_TEST_RESOURCE_DIR) + "/GAME_WIN.wav", std::ios::binary);
    // If the file cannot be opened, the vector stays empty and the assertion on samples below
    // fails.
    const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
    const auto samples = WavSamples::find(file);
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->channels, 1);
    EXPECT_EQ(samples->sampleRate, 22050);
    EXPECT_EQ(samples->bitsPerSample, 16);
    EXPECT_GT(samples->size, 0u);
    EXPECT_LE(samples->offset + samples->size, file.size());
}

}  // namespace
}  // namespace tw
