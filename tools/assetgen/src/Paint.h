#pragma once

#include <cairo.h>

#include <cstdint>

namespace assetgen {

// An RGBA colour with components 0..1, built from the 0..255 hex values the palette uses.
struct Color {
    double r, g, b, a;
    static Color hex(uint32_t rgb, double alpha = 1.0);
    Color mix(const Color& other, double t) const;
    Color darker(double amount) const;
    Color lighter(double amount) const;
};

// The one palette of the game, so every picture uses the same greens, golds and ivories.
namespace palette {
extern const Color ivory, ivoryShade, ivoryEdge, tileGreen, tileGreenDark, ink;
extern const Color dotRed, dotGreen, dotBlue, stickGreen, stickRed;
extern const Color felt, feltDark, wood, woodDark, gold, goldDark, cream;
extern const Color red, redDark, teal, tealDark, grey, greyDark, white, black, night;
}  // namespace palette

// Small drawing helpers over cairo in point coordinates.
void setColor(cairo_t* cr, const Color& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void fillRounded(cairo_t* cr, double x, double y, double w, double h, double radius,
                 const Color& c);
// A vertical gradient from top to bottom over the rectangle, filled into the current path.
void fillVertical(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom);
void strokeRounded(cairo_t* cr, double x, double y, double w, double h, double radius,
                   const Color& c, double lineWidth);
void fillCircle(cairo_t* cr, double cx, double cy, double radius, const Color& c);
void strokeCircle(cairo_t* cr, double cx, double cy, double radius, const Color& c,
                  double lineWidth);
// A glossy panel: a rounded rectangle with a vertical gradient, a darker border and a soft
// highlight along its upper half; the look of every button and plate.
void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double radius,
                 const Color& base, const Color& border);

}  // namespace assetgen
