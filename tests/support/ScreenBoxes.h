#pragma once

#include <algorithm>

#include "engine/nodes/KeyFocusMark.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Node.h"

// Where things lie on the screen, for tests of what covers what.
namespace screen_boxes {

// The box a node covers on the screen.
inline tw::Rect screenBox(const tw::Node* node) {
    return node->nodeToWorldTransform().applyToRect(tw::Rect(tw::Point(), node->getContentSize()));
}

// The smallest box holding both.
inline tw::Rect unite(const tw::Rect& a, const tw::Rect& b) {
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    return tw::Rect(minX, minY, std::max(a.getMaxX(), b.getMaxX()) - minX,
                    std::max(a.getMaxY(), b.getMaxY()) - minY);
}

// The frame the focus mark draws round `item`, from its lower left to its upper right
// corner; empty while the item does not wear it.
inline tw::Rect focusMarkBox(const tw::MenuItem* item) {
    for (const tw::Node* child : item->getChildren()) {
        const auto* mark = dynamic_cast<const tw::KeyFocusMark*>(child);
        if (!mark || mark->getChildren().empty()) continue;
        tw::Rect box = screenBox(mark->getChildren().front());
        for (const tw::Node* corner : mark->getChildren()) box = unite(box, screenBox(corner));
        return box;
    }
    return {};
}

}  // namespace screen_boxes
