#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Classes/view/CardSprite.h"
#include "engine/nodes/SpriteBatchNode.h"

// A sheet's tiles in row order: tiles are found by slot, never by child order.
inline std::vector<CardSprite*> tilesBySlot(tw::SpriteBatchNode* sheet) {
    std::vector<CardSprite*> tiles;
    for (tw::Node* child : sheet->getChildren()) {
        if (auto* tile = dynamic_cast<CardSprite*>(child)) tiles.push_back(tile);
    }
    std::sort(tiles.begin(), tiles.end(),
              [](auto* a, auto* b) { return a->slotIndex() < b->slotIndex(); });
    return tiles;
}

// The tile bytes of a sheet in row order.
inline std::vector<std::uint8_t> valuesBySlot(tw::SpriteBatchNode* sheet) {
    std::vector<std::uint8_t> values;
    for (CardSprite* tile : tilesBySlot(sheet)) values.push_back(tile->cardValue());
    return values;
}
