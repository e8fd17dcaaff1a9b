#pragma once

#include <cstdint>
#include <vector>

#include "Classes/view/TableSight.h"

// One tile a ready hand waits on and how many of it the chair has not seen yet.
struct WaitingTile {
    std::uint8_t card = 0;
    int unseen = 0;
    bool operator==(const WaitingTile&) const = default;
};

// WaitingTiles answers which tiles complete a ready hand (the fast win-tile query of the
// rules, once per call) and how many of each are still unseen, in tile-index order. A tile
// the chair holds all four of itself is left out: no fifth copy can come.
namespace WaitingTiles {

int tileCount(const TileKinds::Counts& counts);
// The concealed tiles are a whole hand with one tile to discard (14 less three a meld).
bool isDiscardTurn(const TableSight& sight);
// The waits of the concealed tiles of `sight` (a hand of 3n+1 tiles); empty when not ready.
std::vector<WaitingTile> of(const TableSight& sight);
// The waits left after discarding `card` from a hand of 3n+2 tiles; empty when the discard
// breaks the hand or the hand does not hold the tile.
std::vector<WaitingTile> afterDiscard(const TableSight& sight, std::uint8_t card);

}  // namespace WaitingTiles
