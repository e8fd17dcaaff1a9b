#pragma once

#include <cairo.h>

#include <string>

#include "Paint.h"

namespace assetgen {

// How a caption is drawn: size in points, weight, fill colour and an optional outline.
struct TextStyle {
    double size = 14;
    bool bold = true;
    Color fill = palette::white;
    Color outline = {0, 0, 0, 0};
    double outlineWidth = 0;
};

// Draws a one-line caption in Noto Sans CJK centred on (cx, cy); the font family can be
// changed once at start (the ASSETGEN_FONT variable), so every caption uses the same face.
void drawCentredText(cairo_t* cr, const std::string& text, double cx, double cy,
                     const TextStyle& style);
// Width in points the caption takes in that style.
double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style);
void setFontFamily(const std::string& family);

}  // namespace assetgen
