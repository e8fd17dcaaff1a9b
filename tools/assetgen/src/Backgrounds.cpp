// Full-screen pictures, 480 x 320 points: the felt table, the start picture with the
// game's title, the main menu, the form screens (login, registration, settings, server
// list) and the loading screen.
#include <cmath>
#include <cstdint>

#include "Canvas.h"
#include "Output.h"
#include "Paint.h"
#include "Text.h"
#include "TileArt.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr double kW = 480, kH = 320;

// A fixed pseudo-random sequence for the felt's grain, so the picture is the same each run.
class Grain {
  public:
    explicit Grain(uint32_t seed) : m_state(seed) {}
    double next() {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) / 16777216.0;
    }

  private:
    uint32_t m_state;
};

void radialFill(cairo_t* cr, double cx, double cy, double r, const Color& inner,
                const Color& outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void feltGrain(cairo_t* cr, double w, double h, uint32_t seed) {
    Grain grain(seed);
    for (int i = 0; i < 2600; ++i) {
        double x = grain.next() * w, y = grain.next() * h;
        double light = grain.next();
        setColor(cr, light > 0.5 ? Color{1, 1, 1, 0.035} : Color{0, 0, 0, 0.05});
        cairo_rectangle(cr, x, y, 0.8, 0.8);
        cairo_fill(cr);
    }
}

// The green baize of the table with a darker rim and a faint stitched ring round the wall.
void makeTable(const Output& out) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    radialFill(cr, kW / 2, kH / 2 - 10, 300, felt.lighter(0.12), feltDark);
    feltGrain(cr, kW, kH, 7);
    cairo_save(cr);
    cairo_translate(cr, kW / 2, 165);
    cairo_scale(cr, 1.0, 0.62);
    cairo_arc(cr, 0, 0, 110, 0, 2 * M_PI);
    cairo_restore(cr);
    double dash[] = {3, 3};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, {1, 1, 1, 0.1});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    c.save(out.path("gamepartial-background.png"));
}

void fanOfTiles(cairo_t* cr, double cx, double cy, double scale) {
    const uint8_t tiles[] = {0x24, 0x25, 0x26, 0x35, 0x36, 0x37, 0x15};
    for (int i = 0; i < 7; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, (i - 3) * 0.16);
        cairo_scale(cr, scale, scale);
        drawTile(cr, -15, -100, TileView::Front, tiles[i]);
        cairo_restore(cr);
    }
}

void makeStartImage(const Output& out) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    radialFill(cr, kW / 2, 120, 320, teal.darker(0.1), night);
    fanOfTiles(cr, kW / 2, 300, 1.6);
    TextStyle title;
    title.size = 64;
    title.fill = gold;
    title.outline = redDark;
    title.outlineWidth = 3;
    drawCentredText(cr, "卡五星", kW / 2, 70, title);
    TextStyle sub;
    sub.size = 16;
    sub.fill = cream;
    sub.bold = false;
    drawCentredText(cr, "Tilewright  三人麻将", kW / 2, 122, sub);
    c.save(out.path("startimage.png"));
}

// The main menu: the title and a fan of tiles on the left, room on the right for the items.
void makeMenuBackground(const Output& out) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    radialFill(cr, 140, 160, 360, felt.lighter(0.1), night);
    feltGrain(cr, kW, kH, 11);
    fanOfTiles(cr, 150, 300, 1.25);
    TextStyle title;
    title.size = 46;
    title.fill = gold;
    title.outline = redDark;
    title.outlineWidth = 2.5;
    drawCentredText(cr, "卡五星", 150, 60, title);
    c.save(out.path("HelloWorld.png"));
}

// Form screens: a calm background with a title band at the top for the scene's title. The
// titles (size 20, 10 points below the top) end about 36 points down; the band's gold line
// lies clear below them.
void makeFormBackground(const Output& out, const char* name, const Color& tint) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    radialFill(cr, kW / 2, kH / 2, 320, tint.lighter(0.08), night);
    feltGrain(cr, kW, kH, 5);
    const double band = 44;
    cairo_rectangle(cr, 0, 0, kW, band);
    fillVertical(cr, 0, band, woodDark.lighter(0.15), woodDark.darker(0.3));
    cairo_rectangle(cr, 0, band - 1, kW, 1.5);
    setColor(cr, gold);
    cairo_fill(cr);
    c.save(out.path(name));
}

void makeLoadingBackground(const Output& out) {
    Canvas c(kW, kH);
    cairo_t* cr = c.cr();
    radialFill(cr, kW / 2, 180, 320, teal.darker(0.15), night);
    // Above the animation (y 120 from the bottom), the status text and the cancel button.
    fanOfTiles(cr, kW / 2, 205, 0.8);
    TextStyle title;
    title.size = 40;
    title.fill = gold;
    title.outline = redDark;
    title.outlineWidth = 2;
    drawCentredText(cr, "卡五星", kW / 2, 50, title);
    c.save(out.path("loading_back.png"));
}

}  // namespace

void makeBackgrounds(const Output& out) {
    makeTable(out);
    makeStartImage(out);
    makeMenuBackground(out);
    makeFormBackground(out, "register_back.png", tealDark);
    makeLoadingBackground(out);
}

}  // namespace assetgen
