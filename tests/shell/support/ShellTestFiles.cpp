/*
 * Gives tests private settings, pictures and log output through objects that redirect an
 * engine-wide setting when built and clean up when destroyed. The two folder guards share one
 * helper that makes a uniquely named temporary directory, and pictures are written into theirs as
 * real PNG files of a chosen size.
 */
#include "tests/shell/support/ShellTestFiles.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "engine/app/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {

std::filesystem::path makeTempDirectory(const char* prefix) {
    // mkdtemp needs a name ending in XXXXXX and overwrites those letters, hence the writable,
    // null-terminated copy.
    std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return buffer.data();
}

void writePng(const std::filesystem::path& file, int width, int height) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row serves the whole picture: four bytes per pixel, so a width of 960 takes 3840 bytes.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 4, 0xC0);
    for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

}  // namespace

// m_file is built from m_directory, so the class has to declare m_directory first.
ScopedSettingsFile::ScopedSettingsFile()
    : m_directory(makeTempDirectory("tw-shell-settings-")), m_file(m_directory / "settings") {
    tw::UserDefault::setSharedFile(m_file);
}

ScopedSettingsFile::~ScopedSettingsFile() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

ScopedPictureFolder::ScopedPictureFolder() : m_directory(makeTempDirectory("tw-shell-pictures-")) {
    tw::FileUtils::getInstance()->setResourceDirectory(m_directory.string());
}

ScopedPictureFolder::~ScopedPictureFolder() {
    // Comes before the removal, so the engine no longer points at the folder when it goes.
    tw::FileUtils::getInstance()->setResourceDirectory("");
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

void ScopedPictureFolder::add(const std::string& name, int pixelWidth, int pixelHeight) {
    writePng(m_directory / name, pixelWidth, pixelHeight);
}

ScopedLogCapture::ScopedLogCapture() {
    // The sink holds `this`, so the object has to stay where it is until the destructor puts the
    // previous sink back.
    m_previous = tw::setLogSink([this](const std::string& line) { m_text += line + "\n"; });
}

ScopedLogCapture::~ScopedLogCapture() { tw::setLogSink(m_previous); }

bool ScopedLogCapture::contains(const std::string& text) const {
    return m_text.find(text) != std::string::npos;
}
