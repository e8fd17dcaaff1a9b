/*
 * Turns key presses into focus moves and item activations over a list the caller passes in afresh
 * each time. The ring stores plain item pointers, so the list is searched for the focus before it
 * is used, and forget() must be called for an item that goes away. The mark follows the focus
 * through move() and clearFocus().
 */
#include "engine/nodes/KeyFocusRing.h"

#include <algorithm>

#include "engine/nodes/KeyFocusMark.h"
#include "engine/nodes/MenuItem.h"

namespace tw {

KeyFocusRing::KeyFocusRing() = default;

// The mark may hang on an item that outlives the ring, so it is taken off here.
KeyFocusRing::~KeyFocusRing() { clearFocus(); }

void KeyFocusRing::clearFocus() {
    m_focus = nullptr;
    if (m_mark) m_mark->frame(nullptr);
}

void KeyFocusRing::forget(const Node* node) {
    if (node == m_focus) clearFocus();
    if (node == m_backItem) m_backItem = nullptr;
    if (node == m_defaultItem) m_defaultItem = nullptr;
}

void KeyFocusRing::move(int step, const Items& items) {
    if (items.empty()) return;
    const auto count = static_cast<long>(items.size());
    long at = std::find(items.begin(), items.end(), m_focus) - items.begin();
    // A focus not in the list enters at the first item going forward, at the last going back. The
    // second + count handles C++'s negative remainder: with 3 items, 0 - 1 gives -1, then 2.
    at = at == count ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    m_focus = items[static_cast<std::size_t>(at)];
    // Made on the first move, so menus that are never worked by keys load no picture.
    if (!m_mark) m_mark = KeyFocusMark::create();
    m_mark->frame(m_focus);
    if (m_focusMoved) m_focusMoved(m_focus);
}

// The press ends the focus: what the item opens starts without one.
bool KeyFocusRing::press(const Items& items) {
    const bool focused = std::find(items.begin(), items.end(), m_focus) != items.end();
    MenuItem* item = focused ? m_focus : m_defaultItem;
    // With nothing to press, a modal ring still uses up the key.
    if (!item || !item->isEnabled() || !item->isVisible()) return m_modal;
    clearFocus();
    item->activate();
    return true;
}

bool KeyFocusRing::handle(const KeyEvent& key, const Items& items) {
    switch (key.code) {
        case KeyCode::Tab:
            move(key.shift ? -1 : 1, items);
            return true;
        case KeyCode::Down:
        case KeyCode::Right:
            move(1, items);
            return true;
        case KeyCode::Up:
        case KeyCode::Left:
            move(-1, items);
            return true;
        case KeyCode::Return:
        case KeyCode::Space:
            return press(items);
        case KeyCode::Escape:
            if (m_backItem && m_backItem->isEnabled()) {
                m_backItem->activate();
                return true;
            }
            return m_modal;
        default:
            return m_modal;
    }
}

}  // namespace tw
