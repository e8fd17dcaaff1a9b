#pragma once

#include "engine/nodes/MenuItem.h"

// The previous and next page arrows of a paged list (the room list, the hand history): the
// arrow pictures at the window's left and right edges, halfway up. They are drawn at kScale
// of their size, so that they stay clear of a list 400 points wide in the middle of the screen
// and of the keyboard focus mark just outside its outer items.
namespace PageArrows {

inline constexpr float kScale = 0.8f;
// The gap between an arrow and its window edge, in points.
inline constexpr float kEdgeMargin = 3;

// The left arrow, at the window's left edge.
tw::MenuItem* previous(tw::MenuItem::Callback callback);
// The right arrow, at the window's right edge.
tw::MenuItem* next(tw::MenuItem::Callback callback);

}  // namespace PageArrows
