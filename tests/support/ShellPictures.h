#pragma once

#include <vector>

#include "tests/support/TestPictures.h"

// Pixel sizes of the stand-in pictures the shell and widget tests load (points are half of
// them), so that every expected position can be worked out by hand.
namespace ShellPictures {

inline constexpr int kAlertBackHeightPx = 360;  // 180 points
inline constexpr int kButtonWidthPx = 160;      // 80 x 30 points
inline constexpr int kTrackWidthPx = 400;       // 200 x 10 points
inline constexpr int kKnobWidthPx = 40;         // 20 x 20 points
inline constexpr int kCheckBoxPx = 40;          // 20 x 20 points
inline constexpr int kMenuItemWidthPx = 200;    // 100 x 40 points
inline constexpr int kTopButtonWidthPx = 120;   // 60 x 30 points

struct Picture {
    const char* name;
    int pixelWidth;
    int pixelHeight;
};

// Every picture the shell's screens and the widgets name, with its stand-in size.
const std::vector<Picture>& all();

// Writes every picture the shell's screens and the widgets name into `folder`.
void addAll(tw::testing::TestPictures& folder);

}  // namespace ShellPictures
