#include "engine/backend/sdl/PngReader.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace tw {

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The largest picture accepted, so that a damaged header cannot ask for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

// A damaged file is reported by the caller; libpng's own messages stay off the log.
void quietError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void quietWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Asks libpng for 8-bit RGBA rows whatever the file holds.
void requestRgba(png_structp png, png_infop info) {
    const png_byte colorType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Decodes into `picture`; libpng reports errors by longjmp, so nothing here owns memory that
// a jump would leak: the rows point into the picture's own buffer.
bool decode(png_structp png, png_infop info, FILE* file, DecodedPicture& picture,
            std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    const png_byte colorType = png_get_color_type(png, info);
    picture.opaque = (colorType & PNG_COLOR_MASK_ALPHA) == 0 &&
                     colorType != PNG_COLOR_TYPE_PALETTE &&
                     !png_get_valid(png, info, PNG_INFO_tRNS);
    requestRgba(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4) return false;
    picture.image.width = static_cast<int>(width);
    picture.image.height = static_cast<int>(height);
    picture.image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = picture.image.rgba.data() + static_cast<std::size_t>(y) * width * 4;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::optional<DecodedPicture> readPng(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    png_byte signature[8];
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        return std::nullopt;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &quietError, &quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_sig_bytes(png, sizeof signature);
    DecodedPicture picture;
    std::vector<png_bytep> rows;
    const bool decoded = decode(png, info, file.get(), picture, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) return std::nullopt;
    return picture;
}

}  // namespace tw
