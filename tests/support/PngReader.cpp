/*
 * Decodes a PNG file through libpng's simplified API into a tightly packed RGBA buffer and looks
 * single pixels up in it.
 */
#include "tests/support/PngReader.h"

#include <png.h>

#include <cstring>

namespace tw::testing {

std::uint32_t ReadPicture::at(int x, int y) const {
    // Four bytes per pixel: with width 10, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92. The
    // coordinates are not checked, so they must lie inside the picture.
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

bool readPng(const std::string& path, ReadPicture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Chosen before the buffer is sized, since PNG_IMAGE_SIZE depends on it; libpng converts other
    // colour types to it.
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace tw::testing
