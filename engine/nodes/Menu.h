#pragma once

#include <initializer_list>
#include <vector>

#include "engine/input/KeyDelegate.h"
#include "engine/nodes/KeyFocusRing.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"

namespace tw {

// A layer of menu items. It takes touches at priority -128 (before everything but alert
// dialogs) and swallows those that begin on an enabled, visible item: the item is selected
// while the touch stays on it and activated when the touch ends on it. Like the framework it
// stands in for, a new menu sits at the centre of the window; screens usually move it to (0, 0).
class Menu : public Layer, public KeyDelegate {
  public:
    static constexpr int kHandlerPriority = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    Menu();

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    MenuItem* selectedItem() const { return m_selectedItem; }
    // Keys (once on stage) move a focus ring over the enabled, visible items (KeyFocusRing);
    // Escape presses `backItem` when there is one. A modal menu (a dialog's) takes every key
    // while it is shown.
    void setKeyboardEnabled(bool enabled, MenuItem* backItem = nullptr, bool modal = false);
    void setDefaultKeyItem(MenuItem* item) { m_keyRing.setDefaultItem(item); }
    void setKeyPriority(int priority) { m_keyPriority = priority; }
    MenuItem* keyFocusItem() const { return m_keyRing.focus(); }
    bool keyPressed(const KeyEvent& key) override;
    void onEnter() override;
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

  private:
    MenuItem* itemForTouch(Touch* touch) const;
    bool isShown() const;
    std::vector<MenuItem*> keyItems() const;

    bool m_enabled = true;
    bool m_tracking = false;
    MenuItem* m_selectedItem = nullptr;
    bool m_keyboard = false;
    int m_keyPriority = kHandlerPriority;
    KeyFocusRing m_keyRing;  // over children
};

}  // namespace tw
