/*
 * Frames an item with one corner picture used four times, flipped per corner. The sprites are made
 * once in init(); frame() then moves the same mark from item to item, scaling and placing the
 * corners before it joins the new parent. The parent is the only record of which item is framed.
 */
#include "engine/nodes/KeyFocusMark.h"

#include <algorithm>

#include "engine/core/RefPtr.h"
#include "engine/nodes/Sprite.h"

namespace tw {

KeyFocusMark* KeyFocusMark::create() {
    auto* mark = new KeyFocusMark();
    mark->init();
    mark->autorelease();
    return mark;
}

// Corners in the order lower left, lower right, upper left, upper right: bit 0 mirrors
// left to right, bit 1 top to bottom of the upper left picture.
bool KeyFocusMark::init() {
    for (int i = 0; i < 4; ++i) {
        Sprite* corner = Sprite::create(kCornerPicture);
        const bool right = (i & 1) != 0;
        const bool upper = (i & 2) != 0;
        corner->setFlipX(right);
        corner->setFlipY(!upper);
        // Anchored at its outer corner, a sprite keeps that point on the frame whatever its scale.
        corner->setAnchorPoint(Point(right ? 1.0f : 0.0f, upper ? 1.0f : 0.0f));
        addChild(corner);
        m_corners[i] = corner;
    }
    return true;
}

void KeyFocusMark::frame(Node* item) {
    if (item == getParent()) return;
    // Holds a reference while the mark changes parents, as removal may drop the old parent's.
    RefPtr<Node> keep(this);
    if (getParent()) removeFromParentAndCleanup(false);
    if (!item) return;
    const Size size = item->getContentSize();
    const float side = std::min(size.width, size.height) + 2 * kOutset;
    const float corner = std::max(m_corners[0]->getContentSize().width, 1.0f);
    // Only ever shrinks: a 20 x 20 item gives side 26, so a 16 point corner is scaled to 10.4 / 16
    // = 0.65.
    const float scale = std::min(1.0f, kMaxCornerShare * side / corner);
    for (int i = 0; i < 4; ++i) {
        m_corners[i]->setScale(scale);
        const float x = (i & 1) != 0 ? size.width + kOutset : -kOutset;
        const float y = (i & 2) != 0 ? size.height + kOutset : -kOutset;
        m_corners[i]->setPosition(x, y);
    }
    item->addChild(this, kZOrder);
}

}  // namespace tw
