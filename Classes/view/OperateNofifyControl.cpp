/*
 * Builds the row of claim buttons, slides it in and out at the right window edge and turns a tap
 * into a command for the game. The buttons come from one table that pairs their pictures with an
 * action bit, and setHidden uses the same bits to decide which of them to enable. A tap runs the
 * button's handler, which reaches the game through the command sink or the parent table layer and
 * calls setHidden to slide the bar out. The tile sent along is whatever setOperateCard stored
 * last.
 */
#include "Classes/view/OperateNofifyControl.h"

#include "Classes/rules/ActionCodes.h"
#include "Classes/view/SparrowCardLayer.h"
#include "Classes/view/TableAppFacts.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/actions/Actions.h"
#include "engine/core/Create.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/Director.h"

namespace {

// The rows are indexed by the Button enum in makeButton and setHidden, so a new button needs its
// enum value and its row at the same position.
struct ButtonPictures {
    const char* disabled;
    const char* enabled;
    const char* pressed;
    std::uint8_t bit;
};

// In the order the buttons stand on the bar (cancel follows).
const ButtonPictures kButtonPictures[] = {
    {"peng_none.png", "peng_icon.png", "peng_select.png", WIK_PENG},
    {"gang_none.png", "gang_icon.png", "gang_select.png", WIK_GANG},
    {"ming_none.png", "ming_icon.png", "ming_select.png", WIK_LISTEN},
    {"hu_none.png", "hu_icon.png", "hu_select.png", WIK_CHI_HU},
};

}  // namespace

OperateNofifyControl* OperateNofifyControl::control() {
    return tw::create<OperateNofifyControl>(&OperateNofifyControl::init);
}

bool OperateNofifyControl::init() {
    const tw::Size win = tw::Director::getInstance()->getWinSize();
    setAnchorPoint(tw::Point{0, 0});
    // One window width to the right puts the bar's left edge exactly on the window border, so it
    // starts out of view.
    m_restingPlace = tw::Point{win.width, kY};
    setPosition(m_restingPlace);
    tw::Sprite* background = tw::Sprite::create("pengcard_back.png");
    background->setAnchorPoint(tw::Point{0, 0});
    background->setPosition(0, 0);
    addChild(background, 0);
    m_backgroundSize = background->getContentSize();

    std::vector<tw::MenuItem*> items;
    for (int i = 0; i < kButtonCount; ++i) {
        m_buttons[i] = makeButton(static_cast<Button>(i));
        m_buttons[i]->setEnabled(false);
        items.push_back(m_buttons[i]);
    }
    // Cancel is not kept in m_buttons, so setHidden never disables it.
    items.push_back(tw::MenuItemImage::create("cancle_icon.png", "cancle_select.png",
                                              [this](tw::Ref* sender) { cancleCallback(sender); }));
    tw::Menu* menu = tw::Menu::createWithArray(items);
    menu->alignItemsHorizontally();
    menu->setAnchorPoint(tw::Point{0.5f, 0.5f});
    menu->setPosition(m_backgroundSize.width / 2, m_backgroundSize.height / 2);
    addChild(menu, 1, kTagMenu);
    m_bNetworkGame = TableAppFacts::isNetworkGame();
    m_bOwnTurn = false;
    m_bGangChoice = false;
    return true;
}

tw::MenuItemImage* OperateNofifyControl::makeButton(Button button) {
    const ButtonPictures& pictures = kButtonPictures[button];
    auto callback = [this, button](tw::Ref* sender) {
        switch (button) {
            case kPeng:
                pengCallback(sender);
                break;
            case kGang:
                gangCallback(sender);
                break;
            case kTing:
                tingCallback(sender);
                break;
            default:
                huCallback(sender);
                break;
        }
    };
    return tw::MenuItemImage::create(pictures.enabled, pictures.pressed, pictures.disabled,
                                     callback);
}

// Compares for equality with a single bit; a mask of several bits matches no row and gives
// nullptr.
tw::MenuItemImage* OperateNofifyControl::buttonOfAction(std::uint8_t bit) const {
    for (int i = 0; i < kButtonCount; ++i) {
        if (kButtonPictures[i].bit == bit) return m_buttons[i];
    }
    return nullptr;
}

// Stopping the running slide first lets a hide that comes during a show take over from where the
// bar is now, instead of two moves pulling at it.
void OperateNofifyControl::slideTo(tw::Point target) {
    stopAllActions();
    runAction(tw::MoveTo::create(kSlide, target));
}

// Hiding disables the claim buttons and sets an absolute place; showing only adds the buttons
// named in the mask and moves relative to that place. A show therefore counts on a hide, or init,
// just before it: with a window 800 wide and a bar of 300, x goes from 800 to 500.
void OperateNofifyControl::setHidden(bool hidden, std::uint8_t mask) {
    m_bHidden = hidden;
    m_cbActionMask = mask;
    if (hidden) {
        for (tw::MenuItemImage* button : m_buttons) button->setEnabled(false);
        m_restingPlace = tw::Point{tw::Director::getInstance()->getWinSize().width, kY};
        slideTo(m_restingPlace);
        return;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        if (mask & kButtonPictures[i].bit) m_buttons[i]->setEnabled(true);
    }
    m_restingPlace.x -= m_backgroundSize.width;
    slideTo(m_restingPlace);
}

// Null while the bar has no parent or hangs under another kind of node, so the handlers test the
// result.
SparrowCardLayer* OperateNofifyControl::tableLayer() const {
    return dynamic_cast<SparrowCardLayer*>(getParent());
}

void OperateNofifyControl::send(std::uint8_t code) {
    if (TableCommandSink* sink = TableCommandSink::ofMode(m_bNetworkGame))
        sink->operateCard(m_cbOperateCard, code);
}

void OperateNofifyControl::pengCallback(tw::Ref*) {
    send(WIK_PENG);
    if (SparrowCardLayer* layer = tableLayer()) layer->setUnderTouch(true);
    setHidden(true, 0);
}

void OperateNofifyControl::gangCallback(tw::Ref*) {
    SparrowCardLayer* layer = tableLayer();
    // With several kongs to choose from nothing is sent here; the table layer takes over the
    // selection.
    if (m_bGangChoice) {
        if (layer) layer->selectGangCardAtMutable();
    } else {
        if (layer) layer->setUnderTouch(false);
        send(WIK_GANG);
    }
    setHidden(true, 0);
}

void OperateNofifyControl::huCallback(tw::Ref*) {
    if (SparrowCardLayer* layer = tableLayer()) layer->setUnderTouch(false);
    send(WIK_CHI_HU);
    setHidden(true, 0);
}

void OperateNofifyControl::tingCallback(tw::Ref*) {
    if (TableCommandSink* sink = TableCommandSink::ofMode(m_bNetworkGame)) sink->listenCard();
    // Leaves WIK_LISTEN as the stored mask although the bar is hidden, where the other handlers
    // leave 0.
    setHidden(true, WIK_LISTEN);
}

void OperateNofifyControl::cancleCallback(tw::Ref*) {
    // Read before setHidden, which overwrites the mask with 0.
    const std::uint8_t offered = m_cbActionMask;
    setHidden(true, 0);
    // A pass is sent only when answering another player's tile. The mask must equal WIK_LISTEN
    // alone to skip it; a ready hand offered together with a pung still sends WIK_NULL unless it
    // is the own turn.
    if (offered == WIK_LISTEN || m_bOwnTurn) return;
    send(WIK_NULL);
}
