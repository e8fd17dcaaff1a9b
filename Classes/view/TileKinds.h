#pragma once

#include <array>
#include <cstdint>

namespace tw {
class SpriteBatchNode;
}

// TileKinds counts the tiles a sheet shows per tile kind, in the 42-entry index form the
// hand analysis uses (index = value + 9 x suit - 1). Face-down tiles and bytes that are not
// tiles are not counted.
namespace TileKinds {

constexpr int kMaxIndex = 42;
using Counts = std::array<std::uint8_t, kMaxIndex>;

// Index of a tile byte, or -1 for a byte that is not a tile.
int indexOfCard(std::uint8_t card);
std::uint8_t cardOfIndex(int index);
void add(Counts& counts, std::uint8_t card);
Counts countSheet(tw::SpriteBatchNode* sheet);

}  // namespace TileKinds
