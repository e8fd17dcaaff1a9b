#pragma once

#include <functional>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/KeyEvent.h"

namespace tw {

class KeyFocusMark;
class MenuItem;
class Node;

// A keyboard focus going round a row of menu items, which need not share one menu (the room
// tiles of a paged list each have their own). Tab, Down or Right move it to the next enabled,
// visible item, Shift+Tab, Up or Left back, round from the last to the first; Return or Space
// presses the focused item, or the default item while none has the focus; Escape presses
// the back item. The focused item wears the focus mark.
class KeyFocusRing {
  public:
    using Items = std::vector<MenuItem*>;

    KeyFocusRing();
    ~KeyFocusRing();
    KeyFocusRing(const KeyFocusRing&) = delete;
    KeyFocusRing& operator=(const KeyFocusRing&) = delete;

    // Acts on `key` over `items` (the ring's items, in order, as they are now); true when the
    // key was used. A modal ring (a dialog's) uses every key.
    bool handle(const KeyEvent& key, const Items& items);

    void setBackItem(MenuItem* item) { m_backItem = item; }
    void setDefaultItem(MenuItem* item) { m_defaultItem = item; }
    void setModal(bool modal) { m_modal = modal; }
    // Called with the newly focused item after each move (a paged list shows its page).
    void setFocusMoved(std::function<void(MenuItem*)> moved) { m_focusMoved = std::move(moved); }

    MenuItem* focus() const { return m_focus; }
    // Takes the focus off, with its mark.
    void clearFocus();
    // Forgets `node` wherever the ring refers to it (it leaves its menu).
    void forget(const Node* node);

  private:
    void move(int step, const Items& items);
    bool press(const Items& items);

    MenuItem* m_focus = nullptr;
    MenuItem* m_backItem = nullptr;
    MenuItem* m_defaultItem = nullptr;
    bool m_modal = false;
    std::function<void(MenuItem*)> m_focusMoved;
    RefPtr<KeyFocusMark> m_mark;
};

}  // namespace tw
