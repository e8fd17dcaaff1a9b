#pragma once

#include <string>

#include "engine/nodes/LayerColor.h"

namespace tw {
class Menu;
class Ref;
class Touch;
}  // namespace tw

class AlertViewDelegate;

// The modal dialog: a translucent black veil over the whole window with a background
// picture, a title, a message and one or two buttons. While it is on stage it takes every
// touch first (priority -129, before menus at -128) and hands them only to its own buttons,
// so nothing under it can be touched; likewise its buttons take every key first (Return OK,
// Escape cancel). A press tells the listener and closes the dialog.
// Callers tell their dialogs apart by tag (kFirstTag to kLastTag).
class AlertView : public tw::LayerColor {
  public:
    static constexpr int kTouchPriority = -129;
    static constexpr int kShowZOrder = 100;
    static constexpr int kFirstTag = 201;
    static constexpr int kLastTag = 205;

    // A dialog released at the end of the frame unless shown; none on failure. `okTitle` is
    // not shown (the button pictures carry their captions); `cancelTitle` decides the
    // buttons: none gives one button (reporting cancel), any text gives cancel and OK.
    static AlertView* alertView(const std::string& title, const std::string& message,
                                AlertViewDelegate* delegate, const char* okTitle,
                                const char* cancelTitle);

    bool initAlertView(const std::string& title, const std::string& message,
                       AlertViewDelegate* delegate, const char* cancelTitle);
    // Adds the dialog to the running scene at z-order 100.
    void show();

    void okMenuItemCallback(tw::Ref* item);
    void cancelMenuItemCallback(tw::Ref* item);

    AlertViewDelegate* getDelegate() const { return m_pDelegate; }
    tw::Menu* getMenu() const { return m_pMenu; }

    void registerWithTouchDispatcher() override;
    bool touchBegan(tw::Touch* touch) override;
    void touchMoved(tw::Touch* touch) override;
    void touchEnded(tw::Touch* touch) override;
    void touchCancelled(tw::Touch* touch) override;

  private:
    void addButtons(const tw::Size& winSize, float backHeight, bool twoButtons);
    void close();

    AlertViewDelegate* m_pDelegate = nullptr;  // not retained
    tw::Menu* m_pMenu = nullptr;               // a child
    bool m_bMenuTouched = false;
};
