/*
 * Builds a check box from two images and exchanges them when its state changes; no tick state is
 * stored here.
 */
#include "Classes/plaza/CheckItemLook.h"

#include "engine/nodes/Sprite.h"

namespace CheckItemLook {

tw::MenuItemSprite* create(bool ticked, tw::MenuItem::Callback callback) {
    tw::MenuItemSprite* item = tw::MenuItemImage::create(
        ticked ? kTicked : kUnticked, ticked ? kUnticked : kTicked, std::move(callback));
    return item;
}

// Both images change together, so the pressed look goes on previewing the opposite state.
void setTicked(tw::MenuItemSprite* item, bool ticked) {
    item->setNormalImage(tw::Sprite::create(ticked ? kTicked : kUnticked));
    item->setSelectedImage(tw::Sprite::create(ticked ? kUnticked : kTicked));
}

}  // namespace CheckItemLook
