#pragma once

#include "Classes/rules/RuleTypes.h"

// What a seat may do or did with a tile. One byte; several codes combine into an action mask.
// The sequence codes name meld kinds; the game never offers a sequence claim.
constexpr BYTE WIK_NULL = 0x00;    // nothing; as an answer: pass
constexpr BYTE WIK_LEFT = 0x01;    // sequence with the tile at the low end; a sequence meld
constexpr BYTE WIK_CENTER = 0x02;  // sequence with the tile in the middle
constexpr BYTE WIK_RIGHT = 0x04;   // sequence with the tile at the high end
constexpr BYTE WIK_PENG = 0x08;    // pung; also a triplet meld
constexpr BYTE WIK_GANG = 0x10;    // kong
constexpr BYTE WIK_LISTEN = 0x20;  // the hand is ready
constexpr BYTE WIK_CHI_HU = 0x40;  // win
