// The menu's keys: a focus ring over its shown, enabled items.
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/scenes/Director.h"

namespace tw {

// Connects the menu to the key dispatcher and passes its keys to the focus ring. Enabling the
// keyboard off stage only sets the flag, and onEnter() then registers the menu; disabling
// unregisters it at once and clears the focus. For each key, the list of items is built afresh, so
// an item hidden or disabled since the last key is no longer offered to the ring.
void Menu::setKeyboardEnabled(bool enabled, MenuItem* backItem, bool modal) {
    m_keyboard = enabled;
    m_keyRing.setBackItem(backItem);
    m_keyRing.setModal(modal);
    KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher();
    if (enabled && isRunning()) {
        keys->addDelegate(this, m_keyPriority);
    } else if (!enabled) {
        keys->removeDelegate(this);
        m_keyRing.clearFocus();
    }
}

void Menu::onEnter() {
    Layer::onEnter();
    if (m_keyboard) Director::getInstance()->getKeyDispatcher()->addDelegate(this, m_keyPriority);
}

bool Menu::isShown() const {
    // One hidden ancestor is enough to hide the menu, even though its own visible flag is still
    // true.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return isRunning();
}

std::vector<MenuItem*> Menu::keyItems() const {
    std::vector<MenuItem*> items;
    // Items come in drawing order, so changing an item's z-order also changes its place in this
    // list.
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isEnabled() && item->isVisible()) items.push_back(item);
    }
    return items;
}

bool Menu::keyPressed(const KeyEvent& key) {
    if (!m_enabled || !isShown()) return false;
    return m_keyRing.handle(key, keyItems());
}

}  // namespace tw
