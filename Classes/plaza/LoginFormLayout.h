#pragma once

#include <string>

#include "engine/nodes/Geometry.h"

namespace tw {
class Node;
}
class SPTextFieldTTF;

// What the login and registration screens share: the white "Thonburi" 16 labels, the text
// fields of 200 x 30 points (at most 25 typed characters) on their scaled background, the
// background picture with the screen's title, and x0, the left edge of the 400-point form
// centred in the window.
namespace LoginFormLayout {

inline constexpr float kFormWidth = 400;
inline constexpr unsigned kMaxTyped = 25;
inline constexpr float kFieldWidth = 200;
inline constexpr float kFieldHeight = 30;

float x0();
void addBackgroundAndTitle(tw::Node* screen, const std::string& title);
void addLabel(tw::Node* screen, const std::string& text, tw::Point at);
void addFieldBackground(tw::Node* screen, tw::Point at);
SPTextFieldTTF* addField(tw::Node* screen, const std::string& placeholder, tw::Point at,
                         bool masked);

}  // namespace LoginFormLayout
