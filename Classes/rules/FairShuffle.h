#pragma once

#include <array>

#include "Classes/rules/HandSeed.h"
#include "Classes/rules/RuleConstants.h"

// The fair shuffle: the 84 tiles of a hand in dealing order, derived from its seed alone, so
// that anyone holding the seed deals the same hand (docs/fair-shuffle.md). Positions 0-12 are
// chair 0's deal, 13-25 chair 1's, 26-38 chair 2's, 39 the banker's first draw and every
// later position the next tile drawn, by whichever chair (kong replacements included).
//
// The deck starts sorted (bamboo 1-9 four times, dots 1-9 four times, then 中, 發, 白 four
// each). A byte stream of SHA-256 blocks, block k = SHA-256("tilewright-shuffle" || seed ||
// k as 4 bytes big-endian), is read as big-endian 32-bit words; for i from 83 down to 1 a word
// w is drawn, words at or above the largest multiple of i + 1 below 2^32 are skipped, and
// tiles i and w mod (i + 1) change places (Fisher-Yates without modulo bias).
using DealingOrder = std::array<BYTE, MAX_REPERTORY>;

DealingOrder dealingOrder(const HandSeed& seed);

// The banker of a table's first hand: the stream goes on after the shuffle, and the next word
// below the largest multiple of 3 under 2^32, mod 3, is the chair.
WORD dealingBanker(const HandSeed& seed);

// Position in the dealing order of a chair's first dealt tile, and of the n-th draw of a hand
// (n = 0: the banker's first).
constexpr BYTE dealPosition(WORD wChairID) { return static_cast<BYTE>(wChairID * HAND_CARD_COUNT); }
constexpr BYTE drawPosition(unsigned nDraw) {
    return static_cast<BYTE>(3 * HAND_CARD_COUNT + nDraw);
}
