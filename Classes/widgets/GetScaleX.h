#pragma once

// The design width of every screen, in points.
inline constexpr float kDesignWidth = 480;

// The horizontal design scale: the window width divided by the design width. Full-screen
// background pictures are stretched horizontally by it.
float GetScaleX();
