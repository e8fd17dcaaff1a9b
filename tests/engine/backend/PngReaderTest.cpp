// The game's own PNG reader gives the pixels SDL_image gave for the same file, converted to
// RGBA32 as the backend did: for every picture the game ships and for each PNG colour type,
// depth and interlacing; damaged files give nothing.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/backend/sdl/PngReader.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// What SDL_image reads, as RGBA32 rows.
std::optional<PixelImage> readWithSdlImage(const fs::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    PixelImage reference;
    // This format means the bytes R, G, B, A in that order in memory on any machine, which is the
    // layout readPng() is compared in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    reference.width = rgba->w;
    reference.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // A surface row may be longer than its pixels, so rows are found by pitch and only width *
        // 4 bytes of each are copied.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        reference.rgba.insert(reference.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return reference;
}

// A failed ASSERT leaves only this function, so a caller that loops over pictures still goes on to
// the next one.
void expectSamePixels(const fs::path& path) {
    SCOPED_TRACE(path.string());
    std::optional<PixelImage> reference = readWithSdlImage(path);
    ASSERT_TRUE(reference) << IMG_GetError();
    std::optional<DecodedPicture> picture = readPng(path.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image.width, reference->width);
    EXPECT_EQ(picture->image.height, reference->height);
    EXPECT_TRUE(picture->image.rgba == reference->rgba);
    // Drawn without blending: right only when every pixel is fully opaque.
    if (picture->opaque) {
        // Alpha is the fourth byte of each pixel, so i starts at 3 and i / 4 is the pixel's
        // number.
        for (std::size_t i = 3; i < picture->image.rgba.size(); i += 4) {
            ASSERT_EQ(picture->image.rgba[i], 255) << "pixel " << i / 4;
        }
    }
}

// The process id keeps test programs running at the same time from writing to each other's files.
fs::path scratch(const std::string& name) {
    return fs::temp_directory_path() /
           ("tw-png-reader-" + std::to_string(getpid()) + "-" + name + ".png");
}

// A small PNG of the given kind whose samples run through many values, so that every
// conversion step shows in the pixels.
struct Kind {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    bool transparency;  // a tRNS chunk
};

// Writes the sample with libpng itself, so the reader meets real files of each kind.
void writeSample(const fs::path& path, const Kind& kind) {
    // Not a multiple of 8, so rows of small samples end in a partly used byte: 13 one-bit pixels
    // take 2 bytes and 13 four-bit ones take 7.
    constexpr int kSide = 13;
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, kSide, kSide, kind.bitDepth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Sixteen entries are as many as a 4-bit index can reach. The alphas run from 0 to 15 * 17 =
    // 255, so fully clear and fully solid entries both occur.
    std::vector<png_color> palette(16);
    std::vector<png_byte> alphas(16);
    for (int i = 0; i < 16; ++i) {
        palette[i] = png_color{static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                               static_cast<png_byte>(i * 5)};
        alphas[i] = static_cast<png_byte>(i * 17);
    }
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), 16);
    if (kind.transparency) {
        // Without a palette, tRNS names one transparent colour instead of a table of alphas: grey
        // 1, or red 1 with green and blue 0.
        png_color_16 key{};
        key.gray = key.red = 1;
        if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, alphas.data(), 16, nullptr);
        } else {
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    // Palette and transparency have to be set before this call, which writes the chunks that come
    // ahead of the pixels.
    png_write_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(kSide, std::vector<png_byte>(rowBytes));
    for (int y = 0; y < kSide; ++y) {
        // Fills bytes, not pixels, so one loop serves every depth and colour type. The cast wraps
        // at 256: x = 7, y = 1 gives 259 + 11 = 270, stored as 14.
        for (std::size_t x = 0; x < rowBytes; ++x)
            rows[y][x] = static_cast<png_byte>(x * 37 + y * 11);
        // An 8-bit index could point past the 16 palette entries, so it is brought into 0 to 15.
        // Two 4-bit indices packed in a byte are in that range already.
        if (kind.colorType == PNG_COLOR_TYPE_PALETTE && kind.bitDepth == 8) {
            for (png_byte& index : rows[y]) index %= 16;
        }
    }
    // libpng takes one pointer per row. They point into the vectors in rows, which must not change
    // size until the image is written.
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

class PngReader : public ::testing::Test {
  protected:
    // IMG_Init() returns the formats that are ready, so the PNG bit is tested by itself.
    void SetUp() override { ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0); }
    void TearDown() override {
        for (const fs::path& path : written) fs::remove(path);
        IMG_Quit();
    }
    // Notes the path before the file is written, so TearDown() also removes it when a test stops
    // half way. Removing a file that was never made does no harm.
    fs::path add(const std::string& name) { return written.emplace_back(scratch(name)); }
    std::vector<fs::path> written;
};

TEST_F(PngReader, EveryShippedPictureMatchesSdlImage) {
    int pictures = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(TW_TEST_RESOURCE_DIR)) {
        if (entry.path().extension() != ".png") continue;
        expectSamePixels(entry.path());
        ++pictures;
    }
    // Without this a wrong or empty folder would pass, since the loop would compare nothing.
    EXPECT_GT(pictures, 100);
}

TEST_F(PngReader, EveryColourTypeDepthAndInterlacingMatchesSdlImage) {
    const Kind kinds[] = {
        {"grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey4", PNG_COLOR_TYPE_GRAY, 4, false, false},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey16", PNG_COLOR_TYPE_GRAY, 16, false, false},
        {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
        {"palette-alpha", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"rgb-key", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, false, false},
        {"rgba16-interlaced", PNG_COLOR_TYPE_RGBA, 16, true, false},
        {"rgb-interlaced", PNG_COLOR_TYPE_RGB, 8, true, false},
    };
    for (const Kind& kind : kinds) {
        const fs::path path = add(kind.name);
        writeSample(path, kind);
        expectSamePixels(path);
    }
}

// The flag goes by the kind of file, not by its pixels: the palette picture counts as not opaque
// although it has no tRNS chunk and each of its colours is solid.
TEST_F(PngReader, OnlyPicturesWithoutAlphaOrTransparentColourAreOpaque) {
    const struct {
        Kind kind;
        bool opaque;
    } cases[] = {
        {{"o-rgb", PNG_COLOR_TYPE_RGB, 8, false, false}, true},
        {{"o-grey", PNG_COLOR_TYPE_GRAY, 8, false, false}, true},
        {{"o-rgb-key", PNG_COLOR_TYPE_RGB, 8, false, true}, false},
        {{"o-rgba", PNG_COLOR_TYPE_RGBA, 8, false, false}, false},
        {{"o-palette", PNG_COLOR_TYPE_PALETTE, 4, false, false}, false},
    };
    for (const auto& c : cases) {
        const fs::path path = add(c.kind.name);
        writeSample(path, c.kind);
        std::optional<DecodedPicture> picture = readPng(path.string());
        ASSERT_TRUE(picture) << c.kind.name;
        EXPECT_EQ(picture->opaque, c.opaque) << c.kind.name;
    }
}

TEST_F(PngReader, DamagedOrMissingFilesGiveNothing) {
    const fs::path whole = fs::path(TW_TEST_RESOURCE_DIR) / "startimage.png";
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure that the bytes changed below, up to number 400, exist.
    ASSERT_GT(bytes.size(), 1000u);
    auto write = [this](const std::string& name, const std::string& content) {
        const fs::path path = add(name);
        // The stream is a temporary, closed at the end of the statement, so the content is on disk
        // before the file is read.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    };
    std::string corrupted = bytes;
    // XOR with a value other than zero changes each of the 200 bytes, whatever they held.
    for (std::size_t i = 200; i < 400; ++i) corrupted[i] = static_cast<char>(corrupted[i] ^ 0x5a);
    std::string huge = bytes;  // IHDR width and height 100000, checksum left as it was
    // The width starts at byte 16, after the 8-byte signature and the chunk's 4-byte length and
    // 4-byte name. Both numbers are big-endian: 0x000186a0 is 100000. The length 8 is given
    // because the text contains zero bytes.
    huge.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
    // The last path comes straight from scratch(), so no file exists there and none has to be
    // removed.
    const fs::path damaged[] = {
        write("half", bytes.substr(0, bytes.size() / 2)),
        write("signature-only", bytes.substr(0, 8)),
        write("corrupted", corrupted),
        write("huge", huge),
        write("text", "not a picture at all"),
        write("empty", ""),
        scratch("never-written"),
    };
    for (const fs::path& path : damaged) EXPECT_FALSE(readPng(path.string())) << path;
}

}  // namespace
}  // namespace tw
