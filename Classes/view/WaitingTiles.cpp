/*
 * Turns a view of the table into the list of waits. The work is done in of(), which checks the
 * hand size, asks the rules for a bit mask of winning tiles and turns each usable bit into a tile
 * with its unseen count. afterDiscard() takes one tile from a copy and passes the rest to of().
 */
#include "Classes/view/WaitingTiles.h"

#include <algorithm>

#include "Classes/rules/LocalGameLogic.h"
#include "engine/core/RefPtr.h"

namespace WaitingTiles {

namespace {
constexpr int kCopies = 4;
constexpr int kWaitingHand = 13;
}  // namespace

int tileCount(const TileKinds::Counts& counts) {
    int total = 0;
    for (std::uint8_t count : counts) total += count;
    return total;
}

bool isDiscardTurn(const TableSight& sight) {
    // With two melds this is 14 - 6 = 8 concealed tiles.
    return tileCount(sight.concealed) == kWaitingHand + 1 - 3 * sight.meldCount;
}

std::vector<WaitingTile> of(const TableSight& sight) {
    std::vector<WaitingTile> waits;
    // The rules take only whole hands: 13 tiles less three a meld.
    if (sight.meldCount < 0 || sight.meldCount > 4 ||
        tileCount(sight.concealed) != kWaitingHand - 3 * sight.meldCount) {
        return waits;
    }
    tw::RefPtr<LocalGameLogic> logic = tw::RefPtr<LocalGameLogic>::adopt(new LocalGameLogic());
    const std::uint64_t mask = logic->analyseWinningTiles(
        sight.concealed.data(), nullptr, static_cast<std::uint8_t>(sight.meldCount));
    for (int i = 0; i < TileKinds::kMaxIndex; ++i) {
        // Bit i of the mask stands for tile index i.
        if ((mask >> i & 1U) == 0) continue;
        if (sight.concealed[i] + sight.ownMelds[i] >= kCopies) continue;
        // Three copies seen leave 1; a wait with none left stays listed with 0.
        const int unseen = std::clamp(kCopies - static_cast<int>(sight.seen[i]), 0, kCopies);
        waits.push_back(WaitingTile{TileKinds::cardOfIndex(i), unseen});
    }
    return waits;
}

std::vector<WaitingTile> afterDiscard(const TableSight& sight, std::uint8_t card) {
    const int index = TileKinds::indexOfCard(card);
    if (index < 0 || sight.concealed[index] == 0 || !isDiscardTurn(sight)) {
        return {};
    }
    TableSight left = sight;
    // Only the concealed count drops; the seen counts stay as they were.
    --left.concealed[index];
    return of(left);
}

}  // namespace WaitingTiles
