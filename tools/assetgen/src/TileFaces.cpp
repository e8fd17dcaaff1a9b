// The faces of the tiles: circles for the dots suit, sticks for the bamboo suit and the
// three dragons, each in the arrangement real tiles use so a player counts them at a glance.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Paint.h"
#include "Text.h"
#include "TileArt.h"

namespace assetgen {

namespace {

using namespace palette;

struct Mark {
    double x, y;       // centre, as fractions of the face box
    int color;         // 0 blue, 1 green, 2 red
    double angle = 0;  // sticks only: slant in radians
};

const Color& markColor(int color, bool sticks) {
    if (color == 2) return sticks ? stickRed : dotRed;
    if (color == 1) return sticks ? stickGreen : dotGreen;
    return dotBlue;
}

// One circle of the dots suit: a coloured disc with a light ring and a centre dot.
void drawDot(cairo_t* cr, double cx, double cy, double r, const Color& c) {
    fillCircle(cr, cx, cy, r, c);
    strokeCircle(cr, cx, cy, r * 0.66, ivory, std::max(r * 0.18, 0.35));
    fillCircle(cr, cx, cy, r * 0.3, ivory);
    fillCircle(cr, cx, cy, r * 0.13, c);
}

// The big single circle: concentric rings like the ornate one-dot tile.
void drawBigDot(cairo_t* cr, double cx, double cy, double r) {
    fillCircle(cr, cx, cy, r, dotGreen);
    fillCircle(cr, cx, cy, r * 0.82, ivory);
    fillCircle(cr, cx, cy, r * 0.7, dotRed);
    fillCircle(cr, cx, cy, r * 0.5, ivory);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        fillCircle(cr, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, r * 0.06, ivory);
    }
    fillCircle(cr, cx, cy, r * 0.36, dotBlue);
    fillCircle(cr, cx, cy, r * 0.14, ivory);
}

struct DotLayout {
    double widthFactor, heightFactor;  // radius = min(wf * w, hf * h)
    std::vector<Mark> marks;
};

const DotLayout& dotLayout(int n) {
    static const std::vector<DotLayout> layouts = {
        {0.3, 0.22, {{.5, .26, 1}, {.5, .74, 0}}},
        {0.2, 0.15, {{.23, .18, 0}, {.5, .5, 2}, {.77, .82, 1}}},
        {0.22, 0.2, {{.27, .26, 0}, {.73, .26, 1}, {.27, .74, 1}, {.73, .74, 0}}},
        {0.19, 0.16, {{.24, .2, 0}, {.76, .2, 1}, {.5, .5, 2}, {.24, .8, 1}, {.76, .8, 0}}},
        {0.2,
         0.125,
         {{.27, .16, 1},
          {.73, .16, 1},
          {.27, .56, 2},
          {.73, .56, 2},
          {.27, .84, 2},
          {.73, .84, 2}}},
        {0.15,
         0.105,
         {{.2, .11, 1},
          {.5, .24, 1},
          {.8, .37, 1},
          {.28, .63, 2},
          {.72, .63, 2},
          {.28, .88, 2},
          {.72, .88, 2}}},
        {0.17,
         0.112,
         {{.28, .12, 0},
          {.72, .12, 0},
          {.28, .373, 0},
          {.72, .373, 0},
          {.28, .627, 0},
          {.72, .627, 0},
          {.28, .88, 0},
          {.72, .88, 0}}},
        {0.145,
         0.15,
         {{.18, .16, 0},
          {.5, .16, 0},
          {.82, .16, 0},
          {.18, .5, 2},
          {.5, .5, 2},
          {.82, .5, 2},
          {.18, .84, 1},
          {.5, .84, 1},
          {.82, .84, 1}}},
    };
    return layouts[n - 2];
}

void drawDots(cairo_t* cr, int n, double w, double h) {
    if (n == 1) {
        drawBigDot(cr, w / 2, h / 2, std::min(w * 0.48, h * 0.42));
        return;
    }
    const DotLayout& layout = dotLayout(n);
    double r = std::min(layout.widthFactor * w, layout.heightFactor * h);
    for (const Mark& m : layout.marks) drawDot(cr, m.x * w, m.y * h, r, markColor(m.color, false));
}

// One bamboo stick: a rounded rod with joints at both ends and in the middle. A bold stick
// (small faces) is a plain rod with a dark rim and a middle joint, which stays countable at
// a few points wide.
void drawStick(cairo_t* cr, double cx, double cy, double width, double length, double angle,
               const Color& c, bool bold) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    double x = -width / 2, y = -length / 2;
    if (bold) {
        fillRounded(cr, x, y, width, length, width * 0.45, c);
        strokeRounded(cr, x, y, width, length, width * 0.45, c.darker(0.5), 0.45);
        fillRounded(cr, x, -width * 0.2, width, width * 0.4, width * 0.2, c.darker(0.5));
        cairo_restore(cr);
        return;
    }
    fillRounded(cr, x, y, width, length, width * 0.45, c);
    double joint = std::max(width * 0.28, 0.5);
    for (double t : {0.0, 0.5, 1.0}) {
        double jy = y + t * (length - joint);
        fillRounded(cr, x - width * 0.12, jy, width * 1.24, joint, joint / 2, c.darker(0.35));
    }
    cairo_rectangle(cr, x + width * 0.32, y + joint, std::max(width * 0.16, 0.3),
                    length - 2 * joint);
    setColor(cr, {1, 1, 1, 0.55});
    cairo_fill(cr);
    cairo_restore(cr);
}

struct StickLayout {
    double width, length;  // fractions of the face box width and height
    std::vector<Mark> marks;
};

const StickLayout& stickLayout(int n) {
    const double s = 0.32;  // slant of the middle sticks of the eight
    static const std::vector<StickLayout> layouts = {
        {0.2, 0.42, {{.5, .26, 1}, {.5, .74, 1}}},
        {0.18, 0.42, {{.5, .26, 1}, {.28, .74, 1}, {.72, .74, 1}}},
        {0.17, 0.42, {{.3, .26, 1}, {.7, .26, 0}, {.3, .74, 0}, {.7, .74, 1}}},
        {0.15, 0.42, {{.2, .26, 1}, {.8, .26, 0}, {.5, .5, 2}, {.2, .74, 0}, {.8, .74, 1}}},
        {0.15,
         0.42,
         {{.2, .26, 1}, {.5, .26, 1}, {.8, .26, 1}, {.2, .74, 0}, {.5, .74, 0}, {.8, .74, 0}}},
        {0.15,
         0.29,
         {{.5, .16, 2},
          {.2, .5, 1},
          {.5, .5, 1},
          {.8, .5, 1},
          {.2, .83, 1},
          {.5, .83, 1},
          {.8, .83, 1}}},
        {0.13,
         0.42,
         {{.13, .26, 1},
          {.38, .26, 1, s},
          {.62, .26, 1, -s},
          {.87, .26, 1},
          {.13, .74, 0},
          {.38, .74, 0, -s},
          {.62, .74, 0, s},
          {.87, .74, 0}}},
        {0.14,
         0.29,
         {{.18, .17, 1},
          {.5, .17, 2},
          {.82, .17, 0},
          {.18, .5, 1},
          {.5, .5, 2},
          {.82, .5, 0},
          {.18, .83, 1},
          {.5, .83, 2},
          {.82, .83, 0}}},
    };
    return layouts[n - 2];
}

void fillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle,
                 const Color& c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, c);
    cairo_fill(cr);
}

// The one of bamboo: the bird (幺鸡) on a bamboo perch, as on real tiles.
void drawOneStick(cairo_t* cr, double w, double h) {
    drawStick(cr, w * 0.5, h * 0.9, h * 0.09, w * 0.8, M_PI / 2, stickGreen, false);
    for (double x : {0.46, 0.58}) {
        cairo_move_to(cr, x * w, h * 0.66);
        cairo_line_to(cr, x * w - w * 0.03, h * 0.86);
    }
    setColor(cr, Color::hex(0xB9770E));
    cairo_set_line_width(cr, std::max(w * 0.04, 0.5));
    cairo_stroke(cr);
    // Tail feathers fanning up behind the body, tipped red.
    for (int i = 0; i < 3; ++i) {
        double a = -0.5 - i * 0.35;
        double fx = w * (0.74 + 0.1 * std::cos(a)), fy = h * (0.42 + 0.14 * std::sin(a));
        fillEllipse(cr, fx, fy, w * 0.2, w * 0.07, a, stickGreen);
        fillEllipse(cr, fx + std::cos(a) * w * 0.15, fy + std::sin(a) * w * 0.15, w * 0.06,
                    w * 0.05, a, stickRed);
    }
    fillEllipse(cr, w * 0.52, h * 0.55, w * 0.27, h * 0.15, -0.2, stickGreen);
    fillEllipse(cr, w * 0.46, h * 0.6, w * 0.16, h * 0.08, -0.2, ivoryShade.darker(0.1));
    fillEllipse(cr, w * 0.6, h * 0.5, w * 0.18, h * 0.07, -0.45, dotBlue);
    fillCircle(cr, w * 0.3, h * 0.36, w * 0.15, stickRed);
    cairo_move_to(cr, w * 0.17, h * 0.33);
    cairo_line_to(cr, w * 0.04, h * 0.38);
    cairo_line_to(cr, w * 0.18, h * 0.4);
    cairo_close_path(cr);
    setColor(cr, Color::hex(0xE0A526));
    cairo_fill(cr);
    fillCircle(cr, w * 0.27, h * 0.34, w * 0.045, ivory);
    fillCircle(cr, w * 0.265, h * 0.34, w * 0.022, ink);
}

// Bold faces widen every stick by this factor (the layouts leave room between the sticks)
// and deepen the colours, for tiles seen a few points wide.
constexpr double kBoldStickWidth = 1.5;
constexpr double kBoldDarken = 0.18;

void drawSticks(cairo_t* cr, int n, double w, double h, bool bold) {
    if (n == 1) {
        drawOneStick(cr, w, h);
        return;
    }
    const StickLayout& layout = stickLayout(n);
    double width = layout.width * w * (bold ? kBoldStickWidth : 1);
    for (const Mark& m : layout.marks) {
        Color c = markColor(m.color, true);
        if (bold) c = c.darker(kBoldDarken);
        drawStick(cr, m.x * w, m.y * h, width, layout.length * h, m.angle, c, bold);
    }
}

void drawDragonGlyph(cairo_t* cr, const char* glyph, const Color& c, double w, double h) {
    TextStyle style;
    style.size = std::min(w * 0.95, h * 0.7);
    style.fill = c;
    drawCentredText(cr, glyph, w / 2, h / 2, style);
}

// The white dragon: a blue double frame.
void drawWhiteDragon(cairo_t* cr, double w, double h) {
    double lw = std::max(w * 0.07, 0.8);
    strokeRounded(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.8, w * 0.08, dotBlue, lw);
    strokeRounded(cr, w * 0.24, h * 0.2, w * 0.52, h * 0.6, w * 0.04, dotBlue, lw * 0.6);
}

}  // namespace

void drawTileFaceContent(cairo_t* cr, uint8_t tile, double w, double h, bool bold) {
    int suit = tile >> 4, value = tile & 0x0F;
    if (suit == 1 && value >= 1 && value <= 9) drawSticks(cr, value, w, h, bold);
    if (suit == 2 && value >= 1 && value <= 9) drawDots(cr, value, w, h);
    if (tile == 0x35) drawDragonGlyph(cr, "中", dotRed, w, h);
    if (tile == 0x36) drawDragonGlyph(cr, "發", dotGreen, w, h);
    if (tile == 0x37) drawWhiteDragon(cr, w, h);
}

}  // namespace assetgen
