#pragma once

#include <string>

#include "engine/backend/Backend.h"

namespace tw {

// Writes RGBA pixels as an 8-bit RGBA PNG; false (logged) when the file cannot be written.
bool writePng(const std::string& path, const PixelImage& image);

}  // namespace tw
