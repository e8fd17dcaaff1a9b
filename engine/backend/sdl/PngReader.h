#pragma once

#include <optional>
#include <string>

#include "engine/backend/Backend.h"

namespace tw {

// A picture file's pixels as 8-bit RGBA rows from the top, and whether its format leaves every
// pixel fully opaque (no alpha channel and no transparent colour), so that it can be drawn
// without blending.
struct DecodedPicture {
    PixelImage image;
    bool opaque = false;
};

// Reads a PNG of any colour type and depth into RGBA: palettes and grey expanded, 16-bit
// samples cut to their high byte, a transparent colour made alpha 0, no gamma applied (the
// pixels SDL_image gives for the same file). Safe to call from any thread. Nothing for a file
// that is missing, not a PNG or damaged.
std::optional<DecodedPicture> readPng(const std::string& path);

}  // namespace tw
