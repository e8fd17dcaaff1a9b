/*
 * Runs a menu item's callback and changes what the item shows as it is pressed, released, enabled
 * or disabled. The base class holds that state; the sprite and label variants override its
 * setters, calling the base first because the update that follows may read the new state. A sprite
 * item keeps up to three images as children, aligned with its lower left corner, and makes at most
 * one of them visible. The image variant only builds those sprites from files, and a label item
 * scales its label instead.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/core/RefPtr.h"

namespace tw {

namespace {
constexpr int kNormalTag = 1;
constexpr int kSelectedTag = 2;
constexpr int kDisabledTag = 3;
}  // namespace

// ---- MenuItem -------------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem(std::move(callback));
    item->autorelease();
    return item;
}

MenuItem::MenuItem(Callback callback) : m_callback(std::move(callback)) {
    setAnchorPoint(Point(0.5f, 0.5f));
    // Without cascading, visit() would hand the child images full opacity and white, so fading or
    // tinting the item would not change them.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    // The callback may remove the item (or its whole scene); keep both alive until it returns.
    RefPtr<MenuItem> keep(this);
    // Calling a copy keeps the running function intact if the callback calls setCallback() on this
    // item, which overwrites m_callback.
    Callback callback = m_callback;
    callback(this);
}

Rect MenuItem::rect() const { return boundingBox(); }

// ---- MenuItemSprite -------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite,
                                       Callback callback) {
    return create(normalSprite, selectedSprite, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite,
                                       Node* disabledSprite, Callback callback) {
    auto* item =
        new MenuItemSprite(normalSprite, selectedSprite, disabledSprite, std::move(callback));
    item->autorelease();
    return item;
}

MenuItemSprite::MenuItemSprite(Node* normal, Node* selected, Node* disabled, Callback callback)
    : MenuItem(std::move(callback)) {
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
}

// Swaps the child held in one slot. The slot is passed by reference so that the three setters
// share this code; a null image just empties it.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Setting the same image again must stop here: removing it first could drop its last reference
    // before it is added back.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(Point(0, 0));
        addChild(image, 0, tag);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normal, image, kNormalTag);
    // With a null normal image the item keeps its previous content size, and with it its rect().
    if (m_normal) setContentSize(m_normal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image, kSelectedTag);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabled, image, kDisabledTag);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Picks one image from the current state and hides the others. Being disabled wins over being
// selected: a disabled item with no disabled image shows the normal one, even while m_selected is
// still true. A selected item without a selected image also stays on normal.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normal;
    if (!isEnabled()) {
        if (m_disabled) shown = m_disabled;
    } else if (isSelected() && m_selectedImage) {
        shown = m_selectedImage;
    }
    for (Node* image : {m_normal, m_selectedImage, m_disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

// ---- MenuItemImage --------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    Node* normal = Sprite::create(normalFile);
    // An empty name leaves the slot null instead of loading a sprite, so updateImagesVisibility()
    // falls back to the normal image for that state.
    Node* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Node* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    auto* item = new MenuItemImage(normal, selected, disabled, std::move(callback));
    item->autorelease();
    return item;
}

// ---- MenuItemLabel --------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel(label, std::move(callback));
    item->autorelease();
    return item;
}

MenuItemLabel::MenuItemLabel(Node* label, Callback callback)
    : MenuItem(std::move(callback)), m_label(label) {
    if (!label) return;
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(Point(0, 0));
    addChild(label);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::selected() {
    MenuItem::selected();
    // The label's anchor is (0, 0), so it grows up and to the right: a 100 by 20 label is drawn
    // 120 by 24. The item's own content size does not change.
    if (m_label) m_label->setScale(1.2f);
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    if (m_label) m_label->setScale(1.0f);
}

}  // namespace tw
