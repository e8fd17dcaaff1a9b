#pragma once

#include <cstdint>

#include "Classes/rules/RuleConstants.h"
#include "Classes/rules/RuleTypes.h"

// The deal of one hand: the seed it comes from, the banker and the wall. The wall follows
// from the seed by one fixed procedure (dealForSeed), so a recorded seed names its deal and
// anyone holding the seed can recompute the wall. A table told a deal plays the same hand
// every time, which is what lets a room journal a hand and replay it after a crash.
struct HandDeal {
    std::uint64_t seed = 0;
    WORD wBankerUser = INVALID_CHAIR;
    // Drawn from the end: the chairs' 13 tiles come off the end in chair order, then the
    // banker's first draw, then every further draw.
    BYTE cbWallCard[MAX_REPERTORY] = {};
};

// The deal of a seed. The deck is the 84 tiles in the order 0x11–0x19, 0x21–0x29, 0x35–0x37,
// each kind four times in a row; a std::mt19937_64 seeded with the seed draws the wall from
// it: for i = 0 … 83 the tile at position (next() >> 32) % (84 − i) of the remaining deck
// becomes cbWallCard[i], and the deck's last remaining tile takes its place. When
// wBankerUser is INVALID_CHAIR (a table's first hand), the banker is (next() >> 32) % 3 of
// the same generator after the wall.
HandDeal dealForSeed(std::uint64_t seed, WORD wBankerUser);
