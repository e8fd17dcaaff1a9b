/*
 * Builds a dialog from a veil, a picture, two labels and a menu, then steers touches and keys to
 * that menu. The dialog claims each touch itself and passes it on by hand when the menu accepted
 * its beginning. A button callback first tells the delegate and then takes the dialog off its
 * parent. Creation does not put it on stage, so show() must follow while a scene is running.
 */
#include "Classes/widgets/AlertView.h"

#include "Classes/widgets/AlertViewDelegate.h"
#include "engine/core/Create.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {
const tw::Color4B kVeilColor{0, 0, 0, 125};
}

AlertView* AlertView::alertView(const std::string& title, const std::string& message,
                                AlertViewDelegate* delegate, const char* /*okTitle*/,
                                const char* cancelTitle) {
    return tw::create<AlertView>(&AlertView::initAlertView, title, message, delegate, cancelTitle);
}

bool AlertView::initAlertView(const std::string& title, const std::string& message,
                              AlertViewDelegate* delegate, const char* cancelTitle) {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    if (!initWithColor(kVeilColor, win.width, win.height)) return false;
    // Kept as a plain pointer, so the listener must outlive the dialog or at least its last button
    // press.
    m_pDelegate = delegate;
    setPosition(0, 0);

    auto* back = tw::Sprite::create("alertview_back.png");
    back->setPosition(win.width / 2, win.height / 2);
    addChild(back);
    const float backHeight = back->getContentSize().height;

    auto* titleLabel = tw::Label::create(title, "Helvetica", 16);
    titleLabel->setAnchorPoint(tw::Point(0.5f, 1));
    // The offsets suit a picture half as tall as the window: at heights 320 and 160 the picture
    // spans 80 to 240 and the title's top lies at 230.
    titleLabel->setPosition(win.width / 2, win.height - backHeight / 2 - 10);
    addChild(titleLabel);

    auto* messageLabel =
        tw::Label::create(message, "Helvetica", 14, tw::Size(200, 80), tw::TextAlignment::Center);
    messageLabel->setAnchorPoint(tw::Point(0.5f, 1));
    messageLabel->setPosition(win.width / 2, win.height - backHeight / 2 - 30);
    addChild(messageLabel);

    // The pointer alone decides, so an empty but non-null text still gives two buttons.
    addButtons(win, backHeight, cancelTitle != nullptr);
    setTouchEnabled(true);
    return true;
}

void AlertView::addButtons(const tw::Size& win, float backHeight, bool twoButtons) {
    const tw::Point buttonPoint(win.width / 2, backHeight / 2 + 10);
    auto* ok = tw::MenuItemImage::create("okMenuItem_select.png", "okMenuItem_icon.png");
    ok->setPosition(buttonPoint);
    m_pMenu = tw::Menu::create({ok});
    if (twoButtons) {
        ok->setCallback([this](tw::Ref* item) { okMenuItemCallback(item); });
        // Both buttons share one position; opposite anchors put OK to the right of the centre line
        // and cancel to the left.
        ok->setAnchorPoint(tw::Point(0, 0));
        auto* cancel =
            tw::MenuItemImage::create("cancelMenuItem_icon.png", "cancelMenuItem_select.png",
                                      [this](tw::Ref* item) { cancelMenuItemCallback(item); });
        cancel->setAnchorPoint(tw::Point(1, 0));
        cancel->setPosition(buttonPoint);
        m_pMenu->addChild(cancel);
    } else {
        // The single button looks like OK but answers through the cancel callback.
        ok->setCallback([this](tw::Ref* item) { cancelMenuItemCallback(item); });
        ok->setAnchorPoint(tw::Point(0.5f, 0));
    }
    m_pMenu->setPosition(0, 0);
    // Return answers OK, Escape cancel; no key reaches the screen under the dialog.
    m_pMenu->setKeyPriority(kTouchPriority);
    m_pMenu->setDefaultKeyItem(ok);
    // The last child is the cancel button when there are two and the OK button itself when there
    // is one, so Escape has a button to press in both cases.
    tw::MenuItem* back = dynamic_cast<tw::MenuItem*>(m_pMenu->getChildren().back());
    m_pMenu->setKeyboardEnabled(true, back, true);
    addChild(m_pMenu);
}

void AlertView::show() {
    tw::Scene* running = tw::Director::getInstance()->getRunningScene();
    if (running == nullptr) {
        tw::log("alert dialog not shown: no scene is running");
        return;
    }
    running->addChild(this, kShowZOrder);
}

void AlertView::okMenuItemCallback(tw::Ref* /*item*/) {
    // The listener is told before the removal, so it can still read the dialog's tag while the
    // dialog is on stage.
    if (m_pDelegate != nullptr) m_pDelegate->alertViewOKClickokMenuItemCallback(this);
    close();
}

void AlertView::cancelMenuItemCallback(tw::Ref* /*item*/) {
    if (m_pDelegate != nullptr) m_pDelegate->alertViewCancelMenuItemCallback(this);
    close();
}

// Does nothing for a dialog without a parent, such as one that the listener has already removed.
void AlertView::close() {
    // Without clean-up: the menu is still finishing the touch that pressed the button.
    if (getParent() != nullptr) removeFromParentAndCleanup(false);
}

void AlertView::registerWithTouchDispatcher() {
    tw::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                           true);
}

bool AlertView::touchBegan(tw::Touch* touch) {
    // The touch is claimed even when it misses the buttons; the menu's own answer is kept to
    // decide whether later events are forwarded.
    m_bMenuTouched = m_pMenu->touchBegan(touch);
    return true;
}

void AlertView::touchMoved(tw::Touch* touch) {
    // The menu gets moves and ends only for a touch it accepted.
    if (m_bMenuTouched) m_pMenu->touchMoved(touch);
}

void AlertView::touchEnded(tw::Touch* touch) {
    // A button press closes the dialog: keep it alive until the menu has finished the touch.
    tw::RefPtr<AlertView> keepAlive(this);
    if (m_bMenuTouched) m_pMenu->touchEnded(touch);
    // This write comes after a callback that may have removed the dialog, so it relies on the
    // reference held above.
    m_bMenuTouched = false;
}

void AlertView::touchCancelled(tw::Touch* touch) {
    if (m_bMenuTouched) m_pMenu->touchCancelled(touch);
    m_bMenuTouched = false;
}
