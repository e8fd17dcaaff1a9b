#pragma once

#include <cstdint>

// Little-endian loads and stores of wire integers at any byte offset, independent of the
// host's byte order and alignment.
struct ByteOrder {
    static std::uint16_t load16(const std::uint8_t* p) {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    static std::uint32_t load32(const std::uint8_t* p) {
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    static void store16(std::uint8_t* p, std::uint16_t value) {
        p[0] = static_cast<std::uint8_t>(value);
        p[1] = static_cast<std::uint8_t>(value >> 8);
    }
    static void store32(std::uint8_t* p, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
};
