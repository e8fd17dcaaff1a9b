/*
 * Runs SHA-256 on the x86-64 SHA instructions, with a stub that declines on other platforms. The
 * processor is probed once, and the hashing entry point checks that answer before it touches the
 * digest. One compression routine then serves both the whole blocks of the input and the padded
 * tail, carrying the eight-word state from the first call to the second.
 */
#include "Classes/rules/Sha256Instructions.h"

#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace tw {

#if defined(__x86_64__)

namespace {

constexpr std::size_t kBlockSize = 64;

// The 16-byte alignment is required by the aligned load that fetches four constants per group.
alignas(16) constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// The state is kept as the instructions want it: one register with A, B, E, F and one with
// C, D, G, H. Each group of four rounds takes four message words; from the fifth group on
// they are derived from the previous four groups.
__attribute__((target("sha,sse4.1"))) void compressBlocks(std::uint32_t state[8],
                                                          const std::uint8_t* data,
                                                          std::size_t nBlocks) {
    // Reverses the bytes within each 32-bit word, since SHA-256 reads its message words big-endian
    // and x86 loads them little-endian.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bll, 0x0405060700010203ll);
    // These four steps regroup A..D and E..H into the pairs the round instruction expects; the
    // steps after the loop undo them.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<__m128i*>(state)), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<__m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; nBlocks > 0; --nBlocks, data += kBlockSize) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i words[4];
        for (int g = 0; g < 16; ++g) {
            // The four slots form a ring: for g >= 4 this one still holds the group from four
            // back, which the new group is computed from and then overwrites.
            __m128i& current = words[g & 3];
            if (g < 4) {
                current = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * g)), byteSwap);
            } else {
                const __m128i& next = words[(g + 1) & 3];
                const __m128i& twoBack = words[(g + 2) & 3];
                const __m128i& oneBack = words[(g + 3) & 3];
                // With g = 4 this derives W16..W19: msg1 combines W0..W3 with W1..W4, the alignr
                // picks out W9..W12, and msg2 adds the part that depends on W14 and W15 and on the
                // first two new words.
                current = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(current, next),
                                                             _mm_alignr_epi8(oneBack, twoBack, 4)),
                                               oneBack);
            }
            __m128i scheduled = _mm_add_epi32(
                current, _mm_load_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * g)));
            // Each call does two rounds with the low two scheduled words and returns the new A, B,
            // E, F; the old ones become C, D, G, H. The two variables therefore swap roles here
            // and are back in their named roles after the second call.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, scheduled);
            // Brings the upper two scheduled words down for the second pair of rounds.
            scheduled = _mm_shuffle_epi32(scheduled, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, scheduled);
        }
        // Adding the state from before the block chains the blocks together, so blocks must be
        // processed in message order.
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

bool detectInstructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    // SSSE3 is tested as well because the byte shuffle and alignr instructions belong to it.
    const bool bSse41 = (c & bit_SSE4_1) != 0 && (c & bit_SSSE3) != 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return bSse41 && (b & bit_SHA) != 0;
}

}  // namespace

bool sha256InstructionsAvailable() {
    static const bool available = detectInstructions();
    return available;
}

// Whole blocks straight from the input, then the tail with its padding (one or two blocks).
bool sha256WithInstructions(std::span<const std::uint8_t> bytes, std::uint8_t digest[32]) {
    if (!sha256InstructionsAvailable()) return false;
    std::uint32_t state[8];
    std::memcpy(state, kInitialState, sizeof(state));
    const std::size_t nWhole = bytes.size() / kBlockSize;
    if (nWhole > 0) compressBlocks(state, bytes.data(), nWhole);

    std::uint8_t tail[2 * kBlockSize] = {};
    const std::size_t nRest = bytes.size() - nWhole * kBlockSize;
    // An empty span may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (nRest > 0) std::memcpy(tail, bytes.data() + nWhole * kBlockSize, nRest);
    tail[nRest] = 0x80;
    // The 9 is the 0x80 marker plus the eight length bytes: a rest of 55 just fits one block,
    // while 56 needs a second.
    const std::size_t nTailBlocks = nRest + 9 <= kBlockSize ? 1 : 2;
    const std::uint64_t nBits = static_cast<std::uint64_t>(bytes.size()) * 8;
    for (int k = 0; k < 8; ++k) {
        // Stores the message length in bits big-endian at the end of the last block: 3 bytes of
        // input put 24 in its final byte.
        tail[nTailBlocks * kBlockSize - 1 - k] = static_cast<std::uint8_t>(nBits >> (8 * k));
    }
    compressBlocks(state, tail, nTailBlocks);

    for (int w = 0; w < 8; ++w) {
        // The digest is defined as big-endian words, so each state word is swapped before it is
        // copied out.
        const std::uint32_t uBigEndian = __builtin_bswap32(state[w]);
        std::memcpy(digest + 4 * w, &uBigEndian, sizeof(uBigEndian));
    }
    return true;
}

#else

bool sha256InstructionsAvailable() { return false; }

// Answering false makes sha256() take the libsodium path.
bool sha256WithInstructions(std::span<const std::uint8_t>, std::uint8_t[32]) { return false; }

#endif

}  // namespace tw
