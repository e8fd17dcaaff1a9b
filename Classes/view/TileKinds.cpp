/*
 * Converts tile bytes (suit in the high four bits, value in the low four) to a dense index and
 * back, and tallies sprites by that index.
 */
#include "Classes/view/TileKinds.h"

#include "Classes/view/CardSprite.h"
#include "engine/nodes/SpriteBatchNode.h"

namespace TileKinds {

int indexOfCard(std::uint8_t card) {
    const int suit = card >> 4;
    const int value = card & 0x0F;
    if (suit <= 2 && value >= 1 && value <= 9) return value + 9 * suit - 1;
    // No upper check is needed here: the value ends at 15, and 0x3F gives 15 + 27 - 1 = 41, the
    // last slot.
    if (suit == 3 && value >= 1) return value + 9 * suit - 1;
    return -1;
}

// Undoes indexOfCard for 0 to 41, unchecked: 22 gives suit 2 and value 5, so 0x25.
std::uint8_t cardOfIndex(int index) {
    if (index < 27) return static_cast<std::uint8_t>(((index / 9) << 4) | (index % 9 + 1));
    return static_cast<std::uint8_t>(0x30 | (index - 26));
}

void add(Counts& counts, std::uint8_t card) {
    if (card == CardSprite::kFaceDownCard) return;
    const int index = indexOfCard(card);
    if (index >= 0) ++counts[index];
}

Counts countSheet(tw::SpriteBatchNode* sheet) {
    Counts counts{};
    if (!sheet) return counts;
    for (tw::Node* child : sheet->getChildren()) {
        if (auto* tile = dynamic_cast<CardSprite*>(child)) add(counts, tile->cardValue());
    }
    return counts;
}

}  // namespace TileKinds
