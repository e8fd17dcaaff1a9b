/*
 * Draws a single button picture on its own canvas and writes it as a PNG. The look decides the
 * plate colour and a drop of 1.5 points for a pressed button; the plate is laid down first and the
 * caption over it, shifted by the same drop. A pair is two such pictures that differ in look and
 * file suffix.
 */
#include "Button.h"

#include <cmath>

#include "Canvas.h"
#include "Output.h"
#include "Text.h"

namespace assetgen {

namespace {

Color plateFor(const ButtonStyle& style, ButtonLook look) {
    if (look == ButtonLook::Disabled) return palette::grey.darker(0.25);
    if (look == ButtonLook::Pressed) return style.plate.darker(0.25);
    return style.plate;
}

void drawPlate(cairo_t* cr, const ButtonStyle& style, const Color& plate, double drop) {
    double w = style.width, h = style.height;
    double shadow = 2.0;
    if (style.round) {
        double r = std::min(w, h) / 2 - 1.5;
        // A round plate stays where it is when pressed: its shadow draws in from 2 points below to
        // 0.5, and the caption alone moves down.
        fillCircle(cr, w / 2, h / 2 + shadow - drop, r, {0, 0, 0, 0.35});
        cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
        fillVertical(cr, h / 2 - r, h / 2 + r, plate.lighter(0.3), plate.darker(0.2));
        strokeCircle(cr, w / 2, h / 2, r - 0.6, palette::gold, 1.4);
        cairo_save(cr);
        // The highlight is a unit circle squashed into an ellipse. Cairo stores path points
        // already transformed, so the shape survives the restore before the fill.
        cairo_translate(cr, w / 2, h / 2 - r * 0.45);
        cairo_scale(cr, r * 0.7, r * 0.38);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, {1, 1, 1, 0.22});
        cairo_fill(cr);
        return;
    }
    // The cap keeps tall buttons from looking like pills: 42 points high would give 12.6 and gets
    // 9, while 28 gives 8.4.
    double radius = std::min(h * 0.3, 9.0);
    fillRounded(cr, 1, 1 + shadow, w - 2, h - 2 - shadow, radius, {0, 0, 0, 0.35});
    glossyPanel(cr, 1, 1 + drop, w - 2, h - 2 - shadow, radius, plate, plate.darker(0.5));
}

}  // namespace

void drawButton(const Output& out, const std::string& name, const ButtonStyle& style,
                ButtonLook look) {
    Canvas canvas(style.width, style.height);
    cairo_t* cr = canvas.cr();
    double drop = look == ButtonLook::Pressed ? 1.5 : 0;
    drawPlate(cr, style, plateFor(style, look), drop);
    TextStyle text;
    text.size = style.captionSize;
    text.fill = look == ButtonLook::Disabled ? palette::ivoryShade : palette::white;
    text.outline = {0, 0, 0, 0.45};
    text.outlineWidth = style.captionSize > 14 ? 1.2 : 0.8;
    // A rectangular plate at rest runs from y = 1 to height - 3, so its middle lies one point
    // above the picture's.
    double cy = style.round ? style.height / 2 : (style.height - 2) / 2;
    drawCentredText(cr, style.caption, style.width / 2, cy + drop, text);
    canvas.save(out.path(name));
}

void drawButtonPair(const Output& out, const std::string& stem, const ButtonStyle& style) {
    drawButton(out, stem + "_icon.png", style, ButtonLook::Normal);
    drawButton(out, stem + "_select.png", style, ButtonLook::Pressed);
}

}  // namespace assetgen
