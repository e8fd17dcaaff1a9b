/*
 * Routes one touch at a time to the menu's items and lays the items out in a column or row.
 * touchBegan() picks an item and starts tracking, touchMoved() shifts the selection, and
 * touchEnded() or touchCancelled() closes the cycle, with or without activating. The selected item
 * is a plain pointer, so removeChild() and onExit() must reset it.
 */
#include "engine/nodes/Menu.h"

#include "engine/input/Touch.h"
#include "engine/scenes/Director.h"

namespace tw {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    int z = 0;
    for (MenuItem* item : items) {
        // List order becomes z order, so later items lie on top and win overlapping touches. A
        // null entry is skipped and uses up no z value.
        if (item) menu->Node::addChild(item, z++);
    }
    menu->autorelease();
    return menu;
}

Menu::Menu() {
    Size win = Director::getInstance()->getWinSize();
    setPosition(Point(win.width / 2, win.height / 2));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setTouchPriority(kHandlerPriority);
    setTouchEnabled(true);
}

// Only menu items belong in a menu.
void Menu::addChild(Node* child) {
    if (dynamic_cast<MenuItem*>(child)) Node::addChild(child);
}

void Menu::addChild(Node* child, int zOrder) {
    if (dynamic_cast<MenuItem*>(child)) Node::addChild(child, zOrder);
}

void Menu::addChild(Node* child, int zOrder, int tag) {
    if (dynamic_cast<MenuItem*>(child)) Node::addChild(child, zOrder, tag);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The item may be freed by the removal, so selection and key focus let go of it first.
    // Tracking stops too, and the rest of that touch is ignored.
    if (child == m_selectedItem) {
        m_selectedItem = nullptr;
        m_tracking = false;
    }
    m_keyRing.forget(child);
    Node::removeChild(child, cleanup);
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                       true);
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    Point local = convertTouchToNodeSpace(touch);
    const std::vector<Node*>& children = getChildren();
    // The topmost item first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // A second touch is refused while one is tracked.
    if (m_tracking || !m_enabled || !isVisible()) return false;
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    m_selectedItem = itemForTouch(touch);
    if (!m_selectedItem) return false;
    m_selectedItem->selected();
    m_tracking = true;
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!m_tracking) return;
    MenuItem* current = itemForTouch(touch);
    if (current == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    // May become null when the touch slides off; tracking goes on, so sliding onto any item, even
    // another one, selects it.
    m_selectedItem = current;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::touchEnded(Touch* /*touch*/) {
    if (!m_tracking) return;
    // State is reset before activate(), so an action that removes the item or changes the menu
    // finds no touch in progress.
    m_tracking = false;
    MenuItem* item = m_selectedItem;
    m_selectedItem = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::touchCancelled(Touch* /*touch*/) {
    if (!m_tracking) return;
    m_tracking = false;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
}

void Menu::onExit() {
    // Leaving the stage in mid-touch unselects the item without activating it.
    touchCancelled(nullptr);
    Director::getInstance()->getKeyDispatcher()->removeDelegate(this);
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding cancels the one gap too many. Heights 30 and 50 with padding 5 total
    // 85, so y starts at 42.5 and the centres fall at 27.5 and -17.5.
    float height = -padding;
    for (Node* child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Point(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Runs from the left edge: widths 40 and 60 with padding 5 total 105, giving centres -32.5 and
    // 22.5.
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Point(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace tw
