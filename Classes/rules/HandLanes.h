#pragma once

#include <cstdint>
#include <cstring>

#include "Classes/rules/RuleConstants.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The whole-hand checks that the quick win and ready tests make before any table look-up, on
// the 42 counts of an index array read 16 at a time (SSE2, which every x86-64 processor has),
// so that one test costs a few dozen instructions instead of one or two per kind. Each check
// has a word-at-a-time twin in hand_lanes::portable, used where SSE2 is missing; both give
// the same answer for any byte values.
namespace hand_lanes {

// The base-5 keys of the two numbered suits (indices 9-17 and 18-26), kind 1 the lowest
// digit; meaningful when every count is at most 4.
struct SuitKeys {
    std::uint32_t uFirst;
    std::uint32_t uSecond;
};

namespace portable {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = kEveryByte * 0x80;

inline std::uint64_t load8(const BYTE* cbBytes) {
    std::uint64_t uWord;
    std::memcpy(&uWord, cbBytes, sizeof(uWord));
    return uWord;
}

// 0x80 in each byte above 4, exact for any byte values.
inline std::uint64_t overFourBytes(std::uint64_t uWord) {
    return (uWord | ((uWord & ~kHighBits) + kEveryByte * (0x80 - 5))) & kHighBits;
}

// Non-zero bytes where a count is not 0, 2 or 4.
inline std::uint64_t offPairBytes(std::uint64_t uWord) {
    return (uWord & (kEveryByte * 0xF9)) | (uWord & (uWord << 1) & (kEveryByte * 0x04));
}

inline std::uint32_t suitKey(const BYTE* cbSuit) {
    std::uint32_t key = 0;
    for (int v = 8; v >= 0; --v) key = key * 5 + cbSuit[v];
    return key;
}

inline SuitKeys suitKeys(const BYTE cbCardIndex[MAX_INDEX]) {
    return {suitKey(cbCardIndex + 9), suitKey(cbCardIndex + 18)};
}

// No suit-0 tile, no honour but the three dragons, at most four of each kind.
inline bool onlyDealtKinds(const BYTE cbCardIndex[MAX_INDEX]) {
    std::uint32_t uWinds;
    std::memcpy(&uWinds, cbCardIndex + 27, sizeof(uWinds));
    const std::uint64_t uUndealt =
        load8(cbCardIndex) | cbCardIndex[8] | uWinds | load8(cbCardIndex + 34);
    const std::uint64_t uOver =
        overFourBytes(load8(cbCardIndex + 9)) | overFourBytes(load8(cbCardIndex + 17)) |
        overFourBytes(load8(cbCardIndex + 19)) | overFourBytes(load8(cbCardIndex + 26));
    return (uUndealt | uOver) == 0;
}

// Every count 0, 2 or 4: five words and one overlapping the fifth cover the 42 counts.
inline bool allPairCounts(const BYTE cbCardIndex[MAX_INDEX]) {
    return (offPairBytes(load8(cbCardIndex)) | offPairBytes(load8(cbCardIndex + 8)) |
            offPairBytes(load8(cbCardIndex + 16)) | offPairBytes(load8(cbCardIndex + 24)) |
            offPairBytes(load8(cbCardIndex + 32)) | offPairBytes(load8(cbCardIndex + 34))) == 0;
}

// Every count even; with onlyDealtKinds, every count 0, 2 or 4.
inline bool allEvenCounts(const BYTE cbCardIndex[MAX_INDEX]) {
    const std::uint64_t uAny = load8(cbCardIndex) | load8(cbCardIndex + 8) |
                               load8(cbCardIndex + 16) | load8(cbCardIndex + 24) |
                               load8(cbCardIndex + 32) | load8(cbCardIndex + 34);
    return (uAny & kEveryByte) == 0;
}

// Bit i set where count i is not 0, 2 or 4: five words, then the last two bytes.
inline std::uint64_t offPairKinds(const BYTE cbCardIndex[MAX_INDEX]) {
    std::uint64_t uKinds = 0;
    for (int w = 0; w < 6; ++w) {
        const std::uint64_t uWord =
            w < 5 ? load8(cbCardIndex + 8 * w) : cbCardIndex[40] | (cbCardIndex[41] << 8);
        const std::uint64_t uOff = offPairBytes(uWord);
        const std::uint64_t uHigh = (((uOff & ~kHighBits) + ~kHighBits) | uOff) & kHighBits;
        uKinds |= (((uHigh >> 7) * 0x0102040810204080ull) >> 56) << (8 * w);
    }
    return uKinds;
}

// The 42 counts summed in 16-bit lanes of five words, and the last two bytes.
inline int tileCount(const BYTE cbCardIndex[MAX_INDEX]) {
    constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    std::uint64_t uLanes = 0;
    for (int w = 0; w < 40; w += 8) {
        const std::uint64_t uWord = load8(cbCardIndex + w);
        uLanes += (uWord & kLowBytes) + ((uWord >> 8) & kLowBytes);
    }
    const int nLanes = static_cast<int>((uLanes * 0x0001000100010001ull) >> 48);
    return nLanes + cbCardIndex[40] + cbCardIndex[41];
}

}  // namespace portable

#if defined(__SSE2__)

// Counts 0-15, 16-31 and 26-41: the last load overlaps the second, so no byte past the array
// is read.
struct Counts {
    __m128i low, middle, high;
    explicit Counts(const BYTE cbCardIndex[MAX_INDEX])
        : low(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cbCardIndex))),
          middle(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cbCardIndex + 16))),
          high(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cbCardIndex + 26))) {}
};

inline bool allZero(__m128i bytes) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())) == 0xFFFF;
}

// Counts 10-25 hold kinds 2-9 of the first suit and 1-8 of the second. Widened to 16 bits,
// pairs of kinds combine as (1, 5), then pairs of pairs as (1, 25) and (625, 15625); the two
// halves of each suit add up to eight digits, and the kind left out of each is added last.
inline SuitKeys suitKeys(const BYTE cbCardIndex[MAX_INDEX]) {
    const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cbCardIndex + 10));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones5 = _mm_set1_epi32(0x00050001);
    const __m128i first = _mm_madd_epi16(_mm_unpacklo_epi8(counts, zero), ones5);
    const __m128i second = _mm_madd_epi16(_mm_unpackhi_epi8(counts, zero), ones5);
    const __m128i quarters = _mm_madd_epi16(_mm_packs_epi32(first, second),
                                            _mm_set_epi16(15625, 625, 25, 1, 15625, 625, 25, 1));
    const __m128i halves =
        _mm_add_epi32(quarters, _mm_shuffle_epi32(quarters, _MM_SHUFFLE(2, 3, 0, 1)));
    const auto uFirstUpper = static_cast<std::uint32_t>(_mm_cvtsi128_si32(halves));
    const auto uSecondLower =
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(halves, halves)));
    return {cbCardIndex[9] + 5 * uFirstUpper, uSecondLower + 390625u * cbCardIndex[26]};
}

// Each count minus its most allowed (saturating) is zero everywhere: suit 0 and the winds 0,
// the numbered kinds and the dragons 4.
inline bool onlyDealtKinds(const BYTE cbCardIndex[MAX_INDEX]) {
    const Counts counts(cbCardIndex);
    const __m128i lowMost = _mm_set_epi8(4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i middleMost = _mm_set_epi8(4, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4);
    const __m128i highMost = _mm_set_epi8(0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 0, 0, 0, 0, 4);
    return allZero(_mm_or_si128(
        _mm_or_si128(_mm_subs_epu8(counts.low, lowMost), _mm_subs_epu8(counts.middle, middleMost)),
        _mm_subs_epu8(counts.high, highMost)));
}

// Every count even and at most 4.
inline bool allPairCounts(const BYTE cbCardIndex[MAX_INDEX]) {
    const Counts counts(cbCardIndex);
    const __m128i most = _mm_max_epu8(_mm_max_epu8(counts.low, counts.middle), counts.high);
    const __m128i any = _mm_or_si128(_mm_or_si128(counts.low, counts.middle), counts.high);
    return allZero(
        _mm_or_si128(_mm_subs_epu8(most, _mm_set1_epi8(4)), _mm_and_si128(any, _mm_set1_epi8(1))));
}

// Every count even; with onlyDealtKinds, every count 0, 2 or 4.
inline bool allEvenCounts(const BYTE cbCardIndex[MAX_INDEX]) {
    const Counts counts(cbCardIndex);
    const __m128i any = _mm_or_si128(_mm_or_si128(counts.low, counts.middle), counts.high);
    return allZero(_mm_and_si128(any, _mm_set1_epi8(1)));
}

// Bit i set where count i is not 0, 2 or 4; the overlapping load sets its bits twice.
inline std::uint64_t offPairKinds(const BYTE cbCardIndex[MAX_INDEX]) {
    const Counts counts(cbCardIndex);
    const auto pairBits = [](__m128i bytes) {
        const __m128i off = _mm_or_si128(_mm_subs_epu8(bytes, _mm_set1_epi8(4)),
                                         _mm_and_si128(bytes, _mm_set1_epi8(1)));
        return static_cast<std::uint64_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(off, _mm_setzero_si128())));
    };
    const std::uint64_t uPairs =
        pairBits(counts.low) | pairBits(counts.middle) << 16 | pairBits(counts.high) << 26;
    return ~uPairs & ((std::uint64_t{1} << MAX_INDEX) - 1);
}

// Sums of absolute differences from zero add eight counts at a time; the bytes of the last
// load that the middle one already holds are masked out.
inline int tileCount(const BYTE cbCardIndex[MAX_INDEX]) {
    const Counts counts(cbCardIndex);
    const __m128i zero = _mm_setzero_si128();
    const __m128i fresh = _mm_and_si128(counts.high, _mm_set_epi32(-1, -1, -65536, 0));
    const __m128i sums = _mm_add_epi64(
        _mm_add_epi64(_mm_sad_epu8(counts.low, zero), _mm_sad_epu8(counts.middle, zero)),
        _mm_sad_epu8(fresh, zero));
    return _mm_cvtsi128_si32(_mm_add_epi64(sums, _mm_unpackhi_epi64(sums, sums)));
}

#else

using portable::allEvenCounts;
using portable::allPairCounts;
using portable::offPairKinds;
using portable::onlyDealtKinds;
using portable::suitKeys;
using portable::tileCount;

#endif

}  // namespace hand_lanes
