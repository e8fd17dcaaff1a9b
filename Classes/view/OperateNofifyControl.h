#pragma once

#include <cstdint>

#include "engine/nodes/Layer.h"

namespace tw {
class Menu;
class MenuItemImage;
}  // namespace tw
class SparrowCardLayer;

// OperateNofifyControl is the bar of claim buttons that slides in from the right edge when
// the own player may pung, kong, declare a ready hand or win, with a cancel button. A button
// sends the player's choice to the game through the table's command sink and slides the bar
// out again. The table layer fills in the offered tile and flags before showing it.
class OperateNofifyControl : public tw::Layer {
  public:
    static constexpr int kTagMenu = 10;
    static constexpr float kY = 60;
    static constexpr float kSlide = 0.2f;

    static OperateNofifyControl* control();
    bool init();

    void setHidden(bool hidden, std::uint8_t mask);
    void pengCallback(tw::Ref* sender);
    void gangCallback(tw::Ref* sender);
    void huCallback(tw::Ref* sender);
    void tingCallback(tw::Ref* sender);
    void cancleCallback(tw::Ref* sender);

    std::uint8_t operateCard() const { return m_cbOperateCard; }
    void setOperateCard(std::uint8_t card) { m_cbOperateCard = card; }
    std::uint8_t actionMask() const { return m_cbActionMask; }
    bool isHidden() const { return m_bHidden; }
    bool isOwnTurn() const { return m_bOwnTurn; }
    void setOwnTurn(bool own) { m_bOwnTurn = own; }
    bool hasGangChoice() const { return m_bGangChoice; }
    void setGangChoice(bool choice) { m_bGangChoice = choice; }
    bool isNetworkGame() const { return m_bNetworkGame; }
    tw::Size backgroundSize() const { return m_backgroundSize; }
    // Button of an action bit (0x08, 0x10, 0x20, 0x40), or nullptr.
    tw::MenuItemImage* buttonOfAction(std::uint8_t bit) const;

  private:
    enum Button { kPeng, kGang, kTing, kHu, kButtonCount };

    tw::MenuItemImage* makeButton(Button button);
    void send(std::uint8_t code);
    SparrowCardLayer* tableLayer() const;
    void slideTo(tw::Point target);

    tw::Size m_backgroundSize{0, 0};
    tw::MenuItemImage* m_buttons[kButtonCount] = {};
    tw::Point m_restingPlace{0, 0};
    std::uint8_t m_cbOperateCard = 0;
    std::uint8_t m_cbActionMask = 0;
    bool m_bHidden = true;
    bool m_bNetworkGame = false;
    bool m_bOwnTurn = false;
    bool m_bGangChoice = false;
};
