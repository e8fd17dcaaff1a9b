#pragma once

#include <string>

#include "Paint.h"

namespace assetgen {

struct Output;

// The three looks of a button picture: as it rests, while pressed, and switched off.
enum class ButtonLook { Normal, Pressed, Disabled };

// What a captioned button looks like: its size in points, plate colour, caption and the
// caption's size; `round` makes a circular plate (the claim buttons).
struct ButtonStyle {
    double width, height;
    Color plate;
    std::string caption;
    double captionSize;
    bool round = false;
};

// Draws one look of a button into the named file.
void drawButton(const Output& out, const std::string& name, const ButtonStyle& style,
                ButtonLook look);
// The usual pair: "<stem>_icon.png" normal and "<stem>_select.png" pressed.
void drawButtonPair(const Output& out, const std::string& stem, const ButtonStyle& style);

}  // namespace assetgen
