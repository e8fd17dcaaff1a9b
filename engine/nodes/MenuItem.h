#pragma once

#include <functional>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"

namespace tw {

class Ref;

// A touchable item of a Menu. The menu selects it while a touch is on it and activates it
// when the touch is released on it; activate() calls the callback with the item as sender.
// A disabled item is never selected or activated.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback);
    explicit MenuItem(Callback callback);

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The item's rectangle in its parent's (the menu's) coordinates.
    Rect rect() const;

  private:
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

// An item that shows one of three sprites: normal, selected (while pressed) and disabled
// (falls back to normal when none). Its size is the normal sprite's.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Callback callback = {});
    static MenuItemSprite* create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                  Callback callback = {});
    MenuItemSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();

    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

// A sprite item made from picture files.
class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = {});
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback = {});
    using MenuItemSprite::MenuItemSprite;
};

// An item showing a label (or any node), drawn darker while pressed.
class MenuItemLabel : public MenuItem {
  public:
    static MenuItemLabel* create(Node* label, Callback callback = {});
    MenuItemLabel(Node* label, Callback callback);
    Node* getLabel() const { return m_label; }

    void selected() override;
    void unselected() override;

  private:
    Node* m_label;
};

}  // namespace tw
