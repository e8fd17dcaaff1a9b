/*
 * Measures and paints captions with Pango on a cairo context. Measuring and drawing build their
 * layout through one helper, so both use the same font and size. The family name is shared state
 * read at each call, so a change affects only later captions.
 */
#include "Text.h"

#include <pango/pangocairo.h>

namespace assetgen {

namespace {

std::string& fontFamily() {
    static std::string family = "Noto Sans CJK SC";
    return family;
}

PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, fontFamily().c_str());
    pango_font_description_set_weight(desc, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // Absolute size bypasses the font resolution: 14 stays 14 user units, passed as 14 *
    // PANGO_SCALE.
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, text.c_str(), -1);
    // The caller owns the layout and must g_object_unref it.
    return layout;
}

}  // namespace

void setFontFamily(const std::string& family) { fontFamily() = family; }

double textWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    PangoLayout* layout = makeLayout(cr, text, style);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    g_object_unref(layout);
    // Logical width includes side bearings, so it can differ from the ink width used for centring.
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

void drawCentredText(cairo_t* cr, const std::string& text, double cx, double cy,
                     const TextStyle& style) {
    PangoLayout* layout = makeLayout(cr, text, style);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    // Centre on the glyphs' ink so CJK captions sit in the middle of their plates.
    double x = cx - (ink.x + ink.width / 2.0) / PANGO_SCALE;
    // With ink.y at 4 units and height 10, the ink centre is 9 below the origin, so cy = 20 gives
    // y = 11.
    double y = cy - (ink.y + ink.height / 2.0) / PANGO_SCALE;
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    if (style.outlineWidth > 0) {
        setColor(cr, style.outline);
        // The stroke straddles the glyph edge and the fill then covers its inner half, so doubling
        // leaves outlineWidth visible outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

}  // namespace assetgen
