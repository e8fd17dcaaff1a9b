// Animated and counted pictures of the table: dice, the discard marker, the four claim
// bursts, the wall icons, the clock with its arrows and digits, the turn ring and the
// loading animation, each in the frame grid the game cuts.
#include <cmath>
#include <cstdint>
#include <string>

#include "Canvas.h"
#include "Output.h"
#include "Text.h"
#include "TileArt.h"

namespace assetgen {

namespace {

using namespace palette;

// Pips of a die face value 1..6 on a unit square.
void drawPips(cairo_t* cr, int value, double size) {
    static const double kPips[7][6][2] = {
        {},
        {{.5, .5}},
        {{.27, .27}, {.73, .73}},
        {{.25, .25}, {.5, .5}, {.75, .75}},
        {{.27, .27}, {.73, .27}, {.27, .73}, {.73, .73}},
        {{.25, .25}, {.75, .25}, {.5, .5}, {.25, .75}, {.75, .75}},
        {{.28, .22}, {.72, .22}, {.28, .5}, {.72, .5}, {.28, .78}, {.72, .78}},
    };
    double r = size * (value == 1 ? 0.14 : 0.095);
    const Color& c = (value == 1 || value == 4) ? dotRed : ink;
    for (int i = 0; i < value; ++i) {
        fillCircle(cr, kPips[value][i][0] * size - size / 2, kPips[value][i][1] * size - size / 2,
                   r, c);
    }
}

void drawDie(cairo_t* cr, double cx, double cy, double size, double angle, int value) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    fillRounded(cr, -size / 2 + 1, -size / 2 + 2, size, size, size * 0.2, {0, 0, 0, 0.35});
    roundedRect(cr, -size / 2, -size / 2, size, size, size * 0.2);
    fillVertical(cr, -size / 2, size / 2, white, ivoryShade);
    strokeRounded(cr, -size / 2, -size / 2, size, size, size * 0.2, ivoryEdge, 0.8);
    drawPips(cr, value, size);
    cairo_restore(cr);
}

// Eight tumbling frames and a resting ninth; the first die rolls on the left half of its
// frame and the second on the right, so the two stand side by side at the same point.
void makeDice(const Output& out) {
    const int values[2][9] = {{3, 5, 2, 6, 1, 4, 2, 5, 4}, {6, 1, 4, 3, 5, 2, 6, 3, 2}};
    for (int die = 0; die < 2; ++die) {
        Canvas canvas(9 * 53, 50);
        for (int f = 0; f < 9; ++f) {
            bool resting = f == 8;
            double cx = f * 53 + (die == 0 ? 16 : 37);
            double hop = resting ? 0 : std::sin(f * M_PI / 4) * 6;
            double angle = resting ? 0 : (die == 0 ? 1 : -1) * f * 0.7;
            drawDie(canvas.cr(), cx, 27 - hop, resting ? 22 : 19, angle, values[die][f]);
        }
        canvas.save(out.path("sice_icon_" + std::to_string(die + 1) + ".png"));
    }
    Canvas tray(110, 70);
    cairo_t* cr = tray.cr();
    cairo_save(cr);
    cairo_translate(cr, 55, 36);
    cairo_scale(cr, 53, 32);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    fillVertical(cr, 4, 68, wood.lighter(0.15), woodDark);
    cairo_save(cr);
    cairo_translate(cr, 55, 35);
    cairo_scale(cr, 45, 25);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    fillVertical(cr, 10, 60, feltDark, felt.lighter(0.1));
    tray.save(out.path("sice_back.png"));
}

// The blinking pointer over the latest discard: a gold arrow bobbing and fading.
void makeDiscardMarker(const Output& out) {
    Canvas canvas(8 * 14.5, 17);
    cairo_t* cr = canvas.cr();
    for (int f = 0; f < 8; ++f) {
        double phase = std::sin(f * M_PI / 4);
        double cx = f * 14.5 + 7.25, top = 2 + phase * 2;
        double alpha = 0.65 + 0.35 * std::cos(f * M_PI / 4);
        cairo_move_to(cr, cx - 6, top);
        cairo_line_to(cr, cx + 6, top);
        cairo_line_to(cr, cx, top + 12);
        cairo_close_path(cr);
        setColor(cr, {gold.r, gold.g, gold.b, alpha});
        cairo_fill_preserve(cr);
        setColor(cr, {redDark.r, redDark.g, redDark.b, alpha});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    canvas.save(out.path("dsic_icon.png"));
}

// A claim burst: rays and a ring grow over the frames while the caption scales in; the
// last frame is the full picture that stays on screen.
void makeClaimBurst(const Output& out, const std::string& name, const char* glyph, const Color& c) {
    Canvas canvas(8 * 128, 128);
    cairo_t* cr = canvas.cr();
    for (int f = 0; f < 8; ++f) {
        double t = (f + 1) / 8.0;
        double cx = f * 128 + 64, cy = 64;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        for (int i = 0; i < 12; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, i * M_PI / 6 + f * 0.08);
            cairo_move_to(cr, 0, -8);
            cairo_line_to(cr, 56 * t, -2.5);
            cairo_line_to(cr, 56 * t, 2.5);
            cairo_close_path(cr);
            setColor(cr, {gold.r, gold.g, gold.b, 0.55});
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_restore(cr);
        double r = 20 + 22 * t;
        fillCircle(cr, cx, cy, r, c.darker(0.1));
        strokeCircle(cr, cx, cy, r - 2, gold, 3);
        TextStyle style;
        style.size = 20 + 34 * t;
        style.outline = c.darker(0.55);
        style.outlineWidth = 2;
        drawCentredText(cr, glyph, cx, cy, style);
    }
    canvas.save(out.path(name));
}

// The wall: frame 5 a full double row of tile backs, frames 4..0 fewer and fewer.
void makeWallIcons(const Output& out) {
    const double fw = 30, fh = 20;
    Canvas canvas(6 * fw, fh);
    cairo_t* cr = canvas.cr();
    for (int f = 0; f < 6; ++f) {
        int stacks = f + 1;
        for (int s = 0; s < stacks; ++s) {
            double x = f * fw + 2 + s * 4.3, y = 4;
            fillRounded(cr, x, y + 5, 5, 10, 1.2, ivory);
            fillRounded(cr, x, y, 5, 9, 1.2, teal);
            strokeRounded(cr, x, y, 5, 15, 1.2, tileGreenDark, 0.5);
        }
    }
    canvas.save(out.path("heapcard_icon.png"));
    // The wall in the centre of the table between hands: a square of face-down tiles, the
    // far side first and the near side last so nearer tiles overlap farther ones.
    Canvas wall(120, 80);
    cr = wall.cr();
    const double k = 0.6;
    auto small = [&](double x, double y, TileView view) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, k, k);
        drawTile(cr, 0, 0, view, kFaceDownTile);
        cairo_restore(cr);
    };
    for (int i = 0; i < 7; ++i) small(17.4 + i * 12, 2, TileView::Lying);
    for (int i = 0; i < 4; ++i) {
        small(1, 14 + i * 11, TileView::LeftLying);
        small(101, 14 + i * 11, TileView::RightLying);
    }
    for (int i = 0; i < 7; ++i) small(17.4 + i * 12, 58.5, TileView::Lying);
    wall.save(out.path("heapcardback_icon.png"));
}

void makeClock(const Output& out) {
    Canvas face(48, 48);
    cairo_t* cr = face.cr();
    fillCircle(cr, 24, 25, 22.5, {0, 0, 0, 0.4});
    cairo_arc(cr, 24, 24, 22.5, 0, 2 * M_PI);
    fillVertical(cr, 2, 46, night.lighter(0.25), night);
    strokeCircle(cr, 24, 24, 21.5, gold, 1.6);
    face.save(out.path("time_back.png"));

    // Frame 0 points right, frame 1 down (the own seat), frame 2 left.
    Canvas arrows(64, 21);
    cr = arrows.cr();
    const double angles[3] = {0, M_PI / 2, M_PI};
    for (int f = 0; f < 3; ++f) {
        cairo_save(cr);
        cairo_translate(cr, f * 21.3 + 10.65, 10.5);
        cairo_rotate(cr, angles[f]);
        cairo_move_to(cr, 8.5, 0);
        cairo_line_to(cr, -2, -8);
        cairo_line_to(cr, -2, -3.5);
        cairo_line_to(cr, -8, -3.5);
        cairo_line_to(cr, -8, 3.5);
        cairo_line_to(cr, -2, 3.5);
        cairo_line_to(cr, -2, 8);
        cairo_close_path(cr);
        setColor(cr, gold);
        cairo_fill_preserve(cr);
        setColor(cr, redDark);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    arrows.save(out.path("arrow_icon.png"));

    Canvas digits(120, 14);
    TextStyle t;
    t.size = 15;
    t.fill = cream;
    t.outline = {0, 0, 0, 0.6};
    t.outlineWidth = 0.8;
    for (int d = 0; d < 10; ++d) {
        drawCentredText(digits.cr(), std::to_string(d), d * 12 + 6, 7, t);
    }
    digits.save(out.path("time_number.png"));
}

// The turn ring round the avatar: a gold arc running round in five steps.
void makeTurnRing(const Output& out) {
    Canvas canvas(250, 50);
    cairo_t* cr = canvas.cr();
    for (int f = 0; f < 5; ++f) {
        double cx = f * 50 + 25, cy = 25;
        strokeCircle(cr, cx, cy, 22.5, {gold.r, gold.g, gold.b, 0.35}, 2.5);
        double start = f * 2 * M_PI / 5 - M_PI / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, 22.5, start, start + 1.6);
        setColor(cr, gold.lighter(0.3));
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    canvas.save(out.path("round_action.png"));
}

// Twelve frames in two columns and six rows: tiles rising one after another under the text.
void makeLoadingAnimation(const Output& out) {
    Canvas canvas(2 * 234, 6 * 45);
    cairo_t* cr = canvas.cr();
    const uint8_t tiles[6] = {0x21, 0x15, 0x35, 0x25, 0x19, 0x36};
    for (int f = 0; f < 12; ++f) {
        double x0 = (f % 2) * 234, y0 = (f / 2) * 45;
        TextStyle t;
        t.size = 14;
        t.fill = cream;
        drawCentredText(cr, "正在加载…", x0 + 180, y0 + 23, t);
        for (int i = 0; i < 6; ++i) {
            double lift = (i == f % 6) ? 6 : (i < f % 6 + 1 && f >= 6 ? 2 : 0);
            cairo_save(cr);
            cairo_translate(cr, x0 + 8 + i * 21, y0 + 10 - lift);
            cairo_scale(cr, 0.7, 0.7);
            drawTile(cr, 0, 0, TileView::Lying, tiles[i]);
            cairo_restore(cr);
        }
    }
    canvas.save(out.path("loading_icon.png"));
}

}  // namespace

void makeTableSprites(const Output& out) {
    makeDice(out);
    makeDiscardMarker(out);
    makeClaimBurst(out, "peng_action.png", "碰", Color::hex(0xE07B24));
    makeClaimBurst(out, "gang_action.png", "杠", Color::hex(0x2F6FC0));
    makeClaimBurst(out, "ming_action.png", "明", Color::hex(0x8346B8));
    makeClaimBurst(out, "hu_action.png", "胡", red);
    makeWallIcons(out);
    makeClock(out);
    makeTurnRing(out);
    makeLoadingAnimation(out);
}

}  // namespace assetgen
