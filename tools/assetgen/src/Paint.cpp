/*
 * Turns colour arithmetic into one shared palette and wraps cairo paths into ready-made shapes.
 * The path builder and the gradient fill are separate steps: a caller lays a path, then fills it,
 * and cairo drops the path once it is filled or stroked. The glossy panel chains these steps into
 * three layers. The helpers do not save the cairo state, so the last source and line width stay
 * set on the context.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Bits above the low 24 are ignored, so opacity comes from alpha alone: 0xF2C14E gives 242/255,
// 193/255 and 78/255.
Color Color::hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Linear per component, with t = 0 giving this colour and 1 giving the other; t is not clamped.
Color Color::mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

// The target carries this colour's own alpha, so only the brightness moves.
Color Color::darker(double amount) const { return mix({0, 0, 0, a}, amount); }

Color Color::lighter(double amount) const { return mix({1, 1, 1, a}, amount); }

namespace palette {
// These are filled in at program start by calls to hex, so globals in other source files must not
// be initialised from them.
const Color ivory = Color::hex(0xFBF6E6);
const Color ivoryShade = Color::hex(0xE9DFC2);
const Color ivoryEdge = Color::hex(0xB9A77E);
const Color tileGreen = Color::hex(0x1E8C6E);
const Color tileGreenDark = Color::hex(0x0F5A46);
const Color ink = Color::hex(0x222222);
const Color dotRed = Color::hex(0xC8282D);
const Color dotGreen = Color::hex(0x1F7A3A);
const Color dotBlue = Color::hex(0x1F4E9C);
const Color stickGreen = Color::hex(0x23883F);
const Color stickRed = Color::hex(0xC62F2F);
const Color felt = Color::hex(0x1F6B4A);
const Color feltDark = Color::hex(0x124430);
const Color wood = Color::hex(0x8A5A2B);
const Color woodDark = Color::hex(0x5A3716);
const Color gold = Color::hex(0xF2C14E);
const Color goldDark = Color::hex(0xA87B17);
const Color cream = Color::hex(0xFCFBAF);
const Color red = Color::hex(0xD23B2F);
const Color redDark = Color::hex(0x8E1C16);
const Color teal = Color::hex(0x2A9D8F);
const Color tealDark = Color::hex(0x1A5F57);
const Color grey = Color::hex(0x9AA0A6);
const Color greyDark = Color::hex(0x5F6368);
const Color white = Color::hex(0xFFFFFF);
const Color black = Color::hex(0x000000);
const Color night = Color::hex(0x1B2A3A);
}  // namespace palette

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Capping at half the shorter side keeps the corners from overlapping: 10 by 4 with radius 5
    // uses 2.
    double r = std::min({radius, w / 2, h / 2});
    // Without a new sub-path, cairo would join the first arc to any current point with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillRounded(cairo_t* cr, double x, double y, double w, double h, double radius,
                 const Color& c) {
    roundedRect(cr, x, y, w, h, radius);
    setColor(cr, c);
    cairo_fill(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom) {
    // Beyond y0 and y1 the end colours simply continue.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Drops only the local reference; the context keeps its own.
    cairo_pattern_destroy(p);
}

void strokeRounded(cairo_t* cr, double x, double y, double w, double h, double radius,
                   const Color& c, double lineWidth) {
    roundedRect(cr, x, y, w, h, radius);
    setColor(cr, c);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void fillCircle(cairo_t* cr, double cx, double cy, double radius, const Color& c) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    setColor(cr, c);
    cairo_fill(cr);
}

void strokeCircle(cairo_t* cr, double cx, double cy, double radius, const Color& c,
                  double lineWidth) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    setColor(cr, c);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double radius,
                 const Color& base, const Color& border) {
    roundedRect(cr, x, y, w, h, radius);
    fillVertical(cr, y, y + h, base.lighter(0.25), base.darker(0.15));
    // At h = 30 the highlight ends 15 below y, just where its fade does.
    roundedRect(cr, x + 2, y + 1.5, w - 4, h * 0.45, std::max(radius - 1.5, 1.0));
    fillVertical(cr, y, y + h * 0.5, {1, 1, 1, 0.35}, {1, 1, 1, 0.05});
    // The half-point inset keeps the centred 1-point line inside the panel's bounds.
    strokeRounded(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius, border, 1.0);
}

}  // namespace assetgen
