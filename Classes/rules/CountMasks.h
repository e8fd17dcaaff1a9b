#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "Classes/rules/RuleConstants.h"

// Masks over the 42 counts of an index array (bit i for index i), eight counts a word without
// a branch per kind, for the loops that only care about the kinds a hand holds: a loop over
// the set bits visits the 14 kinds at most that a hand has instead of all 42.
namespace count_masks {

// One bit per byte of uFlags (whose bytes are 0x80 or 0), packed into the low eight bits.
inline std::uint64_t packHighBits(std::uint64_t uFlags) {
    return ((uFlags >> 7) * 0x0102040810204080ull) >> 56;
}

// The byte flags of a word: 0x80 where a byte is not zero.
inline std::uint64_t nonZeroBytes(std::uint64_t uWord) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return (((uWord & kLow7) + kLow7) | uWord) & ~kLow7;
}

// The last word overlaps the one before; the overlap sets the same bits twice.
template <class ByteFlags>
std::uint64_t kindsWhere(const BYTE cbCount[MAX_INDEX], ByteFlags byteFlags) {
    std::uint64_t uKinds = 0;
    for (int nAt : {0, 8, 16, 24, 32, MAX_INDEX - 8}) {
        std::uint64_t uWord;
        std::memcpy(&uWord, cbCount + nAt, sizeof(uWord));
        uKinds |= packHighBits(byteFlags(uWord)) << nAt;
    }
    return uKinds;
}

// The kinds held at all.
inline std::uint64_t nonZeroKinds(const BYTE cbCount[MAX_INDEX]) {
    return kindsWhere(cbCount, nonZeroBytes);
}

// The kinds held exactly cbCount times.
inline std::uint64_t kindsHolding(const BYTE cbCounts[MAX_INDEX], BYTE cbCount) {
    return kindsWhere(cbCounts, [cbCount](std::uint64_t uWord) {
        constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
        return nonZeroBytes(uWord ^ (kEveryByte * cbCount)) ^ (kEveryByte * 0x80);
    });
}

}  // namespace count_masks
