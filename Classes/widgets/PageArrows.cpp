/*
 * Builds both page arrows through one helper, which differs by side in anchor and position; the
 * caller adds the returned item to a menu.
 */
#include "Classes/widgets/PageArrows.h"

#include <utility>

#include "engine/scenes/Director.h"

namespace PageArrows {
namespace {

tw::MenuItem* arrow(const char* normal, const char* selected, tw::MenuItem::Callback callback,
                    bool right) {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    tw::MenuItem* item = tw::MenuItemImage::create(normal, selected, std::move(callback));
    item->setScale(kScale);
    // Anchoring at the outer side keeps the margin whatever the scale: in a 480-point window the
    // right arrow ends at x 477.
    item->setAnchorPoint(tw::Point(right ? 1.0f : 0.0f, 0.5f));
    item->setPosition(right ? win.width - kEdgeMargin : kEdgeMargin, win.height / 2);
    return item;
}

}  // namespace

tw::MenuItem* previous(tw::MenuItem::Callback callback) {
    return arrow("left_button_back.png", "left_button_select.png", std::move(callback), false);
}

tw::MenuItem* next(tw::MenuItem::Callback callback) {
    return arrow("right_button_back.png", "right_button_select.png", std::move(callback), true);
}

}  // namespace PageArrows
