// The menu's keys: a focus moved by Tab and the arrows, Return or Space pressing the focused
// item, Escape pressing the menu's back item.
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/scenes/Director.h"

namespace tw {

void Menu::setKeyboardEnabled(bool enabled, MenuItem* backItem, bool modal) {
    m_keyboard = enabled;
    m_backItem = backItem;
    m_keyModal = modal;
    KeyDispatcher* keys = Director::getInstance()->getKeyDispatcher();
    if (enabled && isRunning()) {
        keys->addDelegate(this, m_keyPriority);
    } else if (!enabled) {
        keys->removeDelegate(this);
    }
}

void Menu::onEnter() {
    Layer::onEnter();
    if (m_keyboard) Director::getInstance()->getKeyDispatcher()->addDelegate(this, m_keyPriority);
}

bool Menu::isShown() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return isRunning();
}

std::vector<MenuItem*> Menu::keyItems() const {
    std::vector<MenuItem*> items;
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (item && item->isEnabled() && item->isVisible()) items.push_back(item);
    }
    return items;
}

void Menu::moveKeyFocus(int step) {
    const std::vector<MenuItem*> items = keyItems();
    if (items.empty()) return;
    const auto count = static_cast<long>(items.size());
    long at = std::find(items.begin(), items.end(), m_keyFocus) - items.begin();
    at = at == count ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    if (m_keyFocus) m_keyFocus->unselected();
    m_keyFocus = items[static_cast<std::size_t>(at)];
    m_keyFocus->selected();
}

bool Menu::keyPressed(const KeyEvent& key) {
    if (!m_enabled || !isShown()) return false;
    const std::vector<MenuItem*> items = keyItems();
    const bool focused = std::find(items.begin(), items.end(), m_keyFocus) != items.end();
    switch (key.code) {
        case KeyCode::Tab:
            moveKeyFocus(key.shift ? -1 : 1);
            return true;
        case KeyCode::Down:
        case KeyCode::Right:
            moveKeyFocus(1);
            return true;
        case KeyCode::Up:
        case KeyCode::Left:
            moveKeyFocus(-1);
            return true;
        case KeyCode::Return:
        case KeyCode::Space: {
            MenuItem* item = focused ? m_keyFocus : m_defaultItem;
            if (!item || !item->isEnabled() || !item->isVisible()) return m_keyModal;
            item->unselected();
            m_keyFocus = nullptr;
            item->activate();
            return true;
        }
        case KeyCode::Escape:
            if (m_backItem && m_backItem->isEnabled()) {
                m_backItem->activate();
                return true;
            }
            return m_keyModal;
        default:
            return m_keyModal;
    }
}

}  // namespace tw
