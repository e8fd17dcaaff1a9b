// Every file the game loads by name is in the resource folder, is of the kind its name
// says, and the pictures the game cuts into frames are as large as their grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "ResourceCatalog.h"
#include "ResourceReaders.h"

namespace tw::resources {
namespace {

// TW_RESOURCE_DIR has to be a string constant set at build time; wrapping it in std::string first
// makes the + operators join text.
std::string resourcePath(const std::string& name) {
    return std::string(TW_RESOURCE_DIR) + "/" + name;
}

TEST(ResourceCatalog, PreloadListsHoldTheCountsTheStartSceneLoads) {
    std::vector<std::string> effects = preloadedEffects();
    EXPECT_EQ(effects.size(), 179u);
    EXPECT_EQ(announcementNames().size(), 27u);
    // A set drops repeats, so a single name listed twice among 179 would leave 178 entries and
    // fail the comparison.
    std::set<std::string> unique(effects.begin(), effects.end());
    EXPECT_EQ(unique.size(), effects.size()) << "a preloaded name is listed twice";
    // The counts alone would pass with a misspelt name, so one or two names of each numbering
    // pattern are looked up as well.
    for (const char* sample : {"0_T_3_1.wav", "1_CHI_HU_2.wav", "0_capao_1.wav", "1000.wav",
                               "2023.wav", "sound_14.mp3", "sound_26.mp3"}) {
        EXPECT_TRUE(unique.count(sample)) << sample;
    }
}

// The fixture holds nothing; the record is the parameter, so every file becomes a test of its own
// and one bad file does not hide the next.
class EveryResource : public testing::TestWithParam<ExpectedResource> {};

TEST_P(EveryResource, ExistsAndIsOfItsKind) {
    const ExpectedResource& r = GetParam();
    auto bytes = readFileBytes(resourcePath(r.name));
    ASSERT_TRUE(bytes) << r.name << " is missing";
    std::string error;
    switch (r.kind) {
        case ResourceKind::Png: {
            // The header is read by hand first, so a file of another kind fails with a precise
            // message before libpng is asked to decode it.
            auto header = readPngHeader(*bytes, error);
            ASSERT_TRUE(header) << error;
            // The whole picture decodes, not only its header.
            auto picture = decodePng(resourcePath(r.name), error);
            ASSERT_TRUE(picture) << error;
            // The width comes from two independent routes, the raw IHDR field and libpng, so this
            // also checks the hand-written reader.
            EXPECT_EQ(picture->width, header->width);
            break;
        }
        case ResourceKind::Wav:
            // Only the chunk structure is judged here; an unusual sample rate or a silent clip
            // still passes.
            EXPECT_TRUE(readWav(*bytes, error)) << error;
            break;
        case ResourceKind::Mp3:
            EXPECT_TRUE(walkMp3(*bytes, error)) << error;
            break;
    }
}

// Leaving out records with 0 columns also keeps the remainder by columns in HoldsItsFrameGrid from
// dividing by zero. A record with columns therefore needs rows too.
std::vector<ExpectedResource> griddedPictures() {
    std::vector<ExpectedResource> gridded;
    for (const ExpectedResource& r : expectedResources()) {
        if (r.kind == ResourceKind::Png && r.grid.columns > 0) gridded.push_back(r);
    }
    return gridded;
}

class GriddedPicture : public testing::TestWithParam<ExpectedResource> {};

TEST_P(GriddedPicture, HoldsItsFrameGrid) {
    const ExpectedResource& r = GetParam();
    auto bytes = readFileBytes(resourcePath(r.name));
    ASSERT_TRUE(bytes);
    std::string error;
    auto header = readPngHeader(*bytes, error);
    ASSERT_TRUE(header) << error;
    // Grids are in points and pictures in pixels: 4 columns of 30 points need 4 * 30 * 2 = 240
    // pixels.
    double wantW = r.grid.columns * r.grid.frameWidth * kPixelsPerPoint;
    double wantH = r.grid.rows * r.grid.frameHeight * kPixelsPerPoint;
    if (r.grid.exact) {
        // Frame sizes may be fractional, so the product is rounded before comparing. 3 columns of
        // 10.2 points want 61.2, rounded to 61, and the remainder check below then fails because
        // 61 % 3 is 1.
        EXPECT_EQ(header->width, static_cast<uint32_t>(std::lround(wantW))) << r.name;
        EXPECT_EQ(header->height, static_cast<uint32_t>(std::lround(wantH))) << r.name;
        // Frames are cut by picture size / grid, so every frame must be whole pixels.
        EXPECT_EQ(header->width % r.grid.columns, 0u) << r.name;
        EXPECT_EQ(header->height % r.grid.rows, 0u) << r.name;
    } else {
        // No rounding here: a wanted 61.2 pixels is met by 62 but not by 61.
        EXPECT_GE(header->width, wantW) << r.name;
        EXPECT_GE(header->height, wantH) << r.name;
    }
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so "1000.wav"
// becomes "1000_wav". Two files differing only in punctuation would collide, and the names must be
// unique.
std::string caseName(const testing::TestParamInfo<ExpectedResource>& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Named, EveryResource, testing::ValuesIn(expectedResources()), caseName);
INSTANTIATE_TEST_SUITE_P(Named, GriddedPicture, testing::ValuesIn(griddedPictures()), caseName);

// The reverse of EveryResource: that suite finds missing files, this test finds surplus ones.
TEST(ResourceFolder, HoldsOnlyNamedPicturesAndSoundsAndStaysSmall) {
    std::set<std::string> expected;
    for (const ExpectedResource& r : expectedResources()) expected.insert(r.name);
    uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TW_RESOURCE_DIR)) {
        std::string name = entry.path().filename();
        std::string extension = entry.path().extension();
        // Generated kinds only: a picture or sound under a name the game never loads is a
        // misspelt or stale file.
        if (extension == ".png" || extension == ".wav" || extension == ".mp3") {
            EXPECT_TRUE(expected.count(name)) << name << " is not a name the game loads";
        }
        // Files of other extensions count towards the total too, though their names are not
        // checked.
        total += entry.file_size();
    }
    EXPECT_LT(total, 40u * 1024 * 1024);
}

}  // namespace
}  // namespace tw::resources
