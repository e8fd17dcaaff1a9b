#pragma once

#include "engine/nodes/MenuItem.h"

// The look of the check boxes of the login and registration screens: a ticked item shows
// "check_select.png" and "check_btn.png" while pressed, an unticked one the reverse.
namespace CheckItemLook {

inline constexpr const char* kTicked = "check_select.png";
inline constexpr const char* kUnticked = "check_btn.png";

tw::MenuItemSprite* create(bool ticked, tw::MenuItem::Callback callback);
void setTicked(tw::MenuItemSprite* item, bool ticked);

}  // namespace CheckItemLook
