#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tw::testing {

// A PNG read back as 8-bit RGBA, rows from the top.
struct ReadPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // The pixel at (x, y) from the top left, as 0xRRGGBBAA.
    std::uint32_t at(int x, int y) const;
};

// False when the file is not a readable PNG.
bool readPng(const std::string& path, ReadPicture& picture);

}  // namespace tw::testing
