#pragma once

#include <cstddef>
#include <cstdint>

// The fixed-width names the game's records and rules are written in: a byte, a 16-bit word,
// a 32-bit word and a signed 32-bit score, as the wire protocol lays them out.
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;

// Number of elements of a fixed array, usable in constant expressions.
template <class T, std::size_t N>
constexpr std::size_t CountArray(const T (&)[N]) {
    return N;
}
