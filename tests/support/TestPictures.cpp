/*
 * Gives a test a temporary resource folder, points the shared FileUtils at it and fills it with
 * one-colour PNGs. The FileUtils setting is process-wide, so two live objects would compete for
 * it.
 */
#include "tests/support/TestPictures.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "engine/app/FileUtils.h"
#include "engine/backend/sdl/PngWriter.h"

namespace tw::testing {

namespace {
std::atomic<int> g_counter{0};
}

TestPictures::TestPictures() {
    // The process id keeps parallel test runs apart, the counter keeps several objects within one
    // run apart.
    m_folder = std::filesystem::temp_directory_path() /
               ("tw-engine-test-" + std::to_string(getpid()) + "-" + std::to_string(g_counter++));
    std::filesystem::create_directories(m_folder);
    FileUtils::getInstance()->setResourceDirectory(m_folder.string());
}

TestPictures::~TestPictures() {
    FileUtils::getInstance()->setResourceDirectory({});
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void TestPictures::add(const std::string& name, int width, int height, std::uint32_t rgba) {
    PixelImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        // Red sits in the top byte: 0xff0000ff becomes ff 00 00 ff, opaque red.
        image.rgba[i] = static_cast<std::uint8_t>(rgba >> 24);
        image.rgba[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        image.rgba[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        image.rgba[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    std::filesystem::create_directories((m_folder / name).parent_path());
    if (!writePng((m_folder / name).string(), image)) throw std::runtime_error("picture " + name);
}

}  // namespace tw::testing
