#pragma once

#include <cstdint>

#include "engine/nodes/Layer.h"

namespace tw {
class MenuItem;
class Ref;
}  // namespace tw

// StusteeStatusLayer is the auto-play bar: while the own seat plays by itself it slides up
// into view at the bottom of the table and carries the button that ends auto-play. Online the
// button rests for 2 s after a press, so the room server is not asked twice.
class StusteeStatusLayer : public tw::Layer {
  public:
    static constexpr float kSlide = 0.25f;
    static constexpr float kButtonRest = 2.0f;
    static constexpr std::uint8_t kBarOpacity = 190;

    static StusteeStatusLayer* node();
    bool init();

    // true slides the bar into view, false below the screen.
    void setHidden(bool hidden);
    void changeStusteeStatusCallback(tw::Ref* item);
    void delayMenuItemIsEnabled();

    tw::MenuItem* item() const { return m_item; }

  private:
    tw::MenuItem* m_item = nullptr;  // a child of the menu
};
