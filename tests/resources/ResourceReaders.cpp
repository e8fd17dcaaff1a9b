/*
 * Loads files into memory, checks PNG headers, WAV chunks and MP3 frames by hand, and leaves full
 * picture decoding to libpng. The WAV and MP3 readers walk the data from one length field to the
 * next and stop with an error when a length runs past the end. Format failures go through one
 * helper that fills the caller's error text and yields an empty optional; on success the error
 * text is left as it was. The readers share no changing state, so they can be called in any order.
 */
#include "ResourceReaders.h"

#include <png.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tw::resources {

namespace {

// RIFF numbers are little-endian: bytes 22 56 00 00 (hex) give 0x5622, which is 22050. The top
// byte is made unsigned before the shift because bit 31 would be the sign bit of an int. The
// caller must have checked that four bytes are there.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// PNG numbers are big-endian: 00 00 00 0D gives 13.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// T occurs only in the return type, so callers have to name it.
template <typename T>
std::optional<T> fail(std::string& error, const std::string& why) {
    error = why;
    return std::nullopt;
}

}  // namespace

// Only a file that cannot be opened gives nothing. An empty file gives an empty vector, which the
// format readers then reject.
std::optional<std::vector<uint8_t>> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<PngHeader> readPngHeader(const std::vector<uint8_t>& bytes, std::string& error) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 33 bytes are the signature (8) plus a whole IHDR chunk: length 4, type 4, body 13, checksum
    // 4. This makes the fixed offsets below valid; the checksum itself is not compared.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        return fail<PngHeader>(error, "no PNG signature");
    }
    if (be32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) {
        return fail<PngHeader>(error, "first chunk is not IHDR");
    }
    PngHeader header{be32(&bytes[16]), be32(&bytes[20])};
    if (header.width == 0 || header.height == 0) return fail<PngHeader>(error, "empty picture");
    return header;
}

// Samples are interleaved, so 44100 of them in 2 channels at 22050 Hz last 1 second. Clips that
// are not 16-bit have no samples and report 0.
double WavClip::seconds() const {
    if (sampleRate == 0 || channels == 0) return 0;
    return static_cast<double>(samples.size()) / channels / sampleRate;
}

double WavClip::peak() const {
    int peak = 0;
    // Widened to int first, because -32768 has no positive counterpart in 16 bits. That sample
    // gives a peak of exactly 1.0.
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32768.0;
}

// Samples 16384 and -16384 give 0.5. The empty case returns early to avoid 0 / 0.
double WavClip::rms() const {
    if (samples.empty()) return 0;
    double sum = 0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / samples.size()) / 32768.0;
}

std::optional<WavClip> readWav(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        return fail<WavClip>(error, "no RIFF/WAVE header");
    }
    // The RIFF size leaves out its own first 8 bytes: a 44-byte file must state 36.
    if (le32(&bytes[4]) + 8 != bytes.size()) return fail<WavClip>(error, "RIFF size mismatch");
    WavClip clip;
    bool haveFormat = false, haveData = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = le32(&bytes[at + 4]);
        size_t body = at + 8;
        if (body + size > bytes.size()) return fail<WavClip>(error, "chunk runs past the end");
        // A fmt chunk under 16 bytes is stepped over like an unknown chunk, since the bit depth is
        // read from its bytes 14 and 15.
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            clip.format = le16(&bytes[body]);
            clip.channels = le16(&bytes[body + 2]);
            clip.sampleRate = le32(&bytes[body + 4]);
            clip.bitsPerSample = le16(&bytes[body + 14]);
            haveFormat = true;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (!haveFormat) return fail<WavClip>(error, "data before fmt");
            // Other depths leave the samples empty but still count as having data, so the caller
            // has to check bitsPerSample.
            if (clip.bitsPerSample == 16) {
                clip.samples.resize(size / 2);
                for (size_t i = 0; i < clip.samples.size(); ++i) {
                    clip.samples[i] = static_cast<int16_t>(le16(&bytes[body + 2 * i]));
                }
            }
            haveData = true;
        }
        // Chunks start at even offsets, with a pad byte not counted in the size: a 5-byte body
        // advances 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) return fail<WavClip>(error, "fmt or data chunk missing");
    return clip;
}

namespace {

// Frame length and samples of the MPEG audio frame header at p, or 0 if it is not one.
struct FrameHeader {
    size_t length = 0;
    int samples = 0;
    uint32_t sampleRate = 0;
    int channels = 0;
};

// Needs four readable bytes at p. Any rejected header returns with length 0, which walkMp3 takes
// as lost sync.
FrameHeader parseFrameHeader(const uint8_t* p) {
    static const int kBitrates[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},      // MPEG-2/2.5
    };
    static const uint32_t kRates[3] = {44100, 48000, 32000};
    FrameHeader h;
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return h;
    int version = (p[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer = (p[1] >> 1) & 3;    // 1 = Layer III
    int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
    if (version == 1 || layer != 1 || rateIndex == 3) return h;
    int bitrate = kBitrates[version == 3 ? 0 : 1][bitrateIndex] * 1000;
    // Table entries 0 and 15 give no bitrate, so no frame length could be worked out.
    if (bitrate == 0) return h;
    // The lower versions halve or quarter the rate: 44100 becomes 22050 for MPEG-2 and 11025 for
    // MPEG-2.5.
    h.sampleRate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    h.samples = version == 3 ? 1152 : 576;
    // Integer division is intended: 576 samples at 64000 bit/s and 22050 Hz give 72 * 64000 /
    // 22050 = 208, or 209 with padding.
    h.length = static_cast<size_t>(h.samples / 8 * bitrate / h.sampleRate + padding);
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    return h;
}

// The tag size holds seven bits per byte and excludes the 10-byte tag header: 00 00 02 01 means
// 257, so the audio starts at 267.
size_t skipId3v2(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 10 || std::memcmp(bytes.data(), "ID3", 3) != 0) return 0;
    size_t size = (bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 |
                  (bytes[9] & 0x7F);
    return 10 + size;
}

}  // namespace

std::optional<Mp3Stream> walkMp3(const std::vector<uint8_t>& bytes, std::string& error) {
    size_t end = bytes.size();
    // An ID3v1 tag is a 128-byte block at the very end; cutting it off keeps it from being taken
    // for a broken frame.
    if (end >= 128 && std::memcmp(&bytes[end - 128], "TAG", 3) == 0) end -= 128;
    Mp3Stream stream;
    long samples = 0;
    // If the ID3v2 size reaches beyond the end, the loop never runs and the result is "no MP3
    // frames".
    for (size_t at = skipId3v2(bytes); at < end;) {
        if (at + 4 > end) return fail<Mp3Stream>(error, "trailing bytes after the last frame");
        FrameHeader h = parseFrameHeader(&bytes[at]);
        if (h.length == 0) {
            return fail<Mp3Stream>(error, "no frame sync at byte " + std::to_string(at));
        }
        if (at + h.length > end) return fail<Mp3Stream>(error, "last frame is cut short");
        // The first frame sets the rate. One rate throughout is what lets the duration be a single
        // division at the end; channels are not compared, and the last frame's value stays.
        if (stream.frames > 0 && h.sampleRate != stream.sampleRate) {
            return fail<Mp3Stream>(error, "sample rate changes mid-stream");
        }
        stream.sampleRate = h.sampleRate;
        stream.channels = h.channels;
        samples += h.samples;
        ++stream.frames;
        at += h.length;
    }
    if (stream.frames == 0) return fail<Mp3Stream>(error, "no MP3 frames");
    stream.seconds = static_cast<double>(samples) / stream.sampleRate;
    return stream;
}

std::optional<Rgba> decodePng(const std::string& path, std::string& error) {
    png_image image;
    // libpng's simplified reader requires a zeroed structure with the version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return fail<Rgba>(error, image.message);
    }
    // The format must be set before PNG_IMAGE_SIZE, which depends on it: RGBA takes 4 bytes a
    // pixel, so 10 x 10 needs 400.
    image.format = PNG_FORMAT_RGBA;
    Rgba picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    // Stride 0 means tightly packed rows, which the index arithmetic in Rgba::alpha relies on.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        return fail<Rgba>(error, why);
    }
    return picture;
}

}  // namespace tw::resources
