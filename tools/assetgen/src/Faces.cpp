// The 90 player faces, simple cartoon heads told apart by hair, eyes, mouth, skin, glasses
// and background; drawn once small (32 x 32) and once large (80 x 80), eight per row. Also
// the robot face of the auto-play mark.
#include <cmath>

#include "Canvas.h"
#include "Output.h"
#include "Paint.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr int kFaceCount = 90;
constexpr int kPerRow = 8;

// One face as indices into the drawing switches and colour tables: hair 0 to 5, eyes, mouth and
// skin 0 to 3, background 0 to 7.
struct FaceLook {
    int hair, eyes, mouth, skin, background;
    bool glasses, blush;
};

// Hair, eyes and mouth together are different for every face number below 96.
FaceLook lookOf(int n) {
    // Hair changes with each number, eyes every 6 and mouth every 24, like the digits of a
    // counter. Face 45 gets hair 3, eyes 7 % 4 = 3, mouth 1, skin 52 % 4 = 0 and background 60 % 8
    // = 4, with glasses and no blush. The extra 3 per row gives a face another background than the
    // one directly above it.
    return {n % 6,      (n / 6) % 4, n / 24, (n + n / 6) % 4, (n + 3 * (n / 8)) % 8,
            n % 7 == 3, n % 5 == 1};
}

// The colour tables here are built on the first call and live until the program ends, so the
// returned references stay valid. The index isn't checked: callers must keep it within the table,
// as lookOf does with its remainders.
const Color& skinColor(int i) {
    static const Color skins[4] = {Color::hex(0xF6D2B0), Color::hex(0xE8B58C), Color::hex(0xC98D62),
                                   Color::hex(0xFBE3CC)};
    return skins[i];
}

const Color& backgroundColor(int i) {
    static const Color bgs[8] = {Color::hex(0x5DADE2), Color::hex(0xF5B041), Color::hex(0x58D68D),
                                 Color::hex(0xEC7063), Color::hex(0xAF7AC5), Color::hex(0x48C9B0),
                                 Color::hex(0xF4D03F), Color::hex(0x85929E)};
    return bgs[i];
}

const Color& hairColor(int i) {
    static const Color hairs[6] = {Color::hex(0x2C1B10), Color::hex(0x6E3B1E),
                                   Color::hex(0x111111), Color::hex(0xB9770E),
                                   Color::hex(0x4A2A14), Color::hex(0x7B241C)};
    return hairs[i];
}

// Drawn in a unit cell (0..1); the caller scales to the cell size.
void drawHair(cairo_t* cr, int style) {
    setColor(cr, hairColor(style));
    switch (style) {
        case 0:  // short crop
            // In cairo y grows downwards, so the angles from pi to 2 pi trace the upper half of
            // the circle.
            cairo_arc(cr, 0.5, 0.47, 0.3, M_PI, 2 * M_PI);
            cairo_fill(cr);
            break;
        case 1:  // long hair falling to the shoulders
            roundedRect(cr, 0.18, 0.2, 0.64, 0.62, 0.2);
            cairo_fill(cr);
            break;
        case 2:  // spiky
            // The spikes stand 0.13 apart and are 0.16 wide, so neighbours overlap by 0.03 and
            // leave no gap at the base. All run in the same direction, so a single fill with
            // cairo's default winding rule keeps the overlaps solid.
            for (int i = 0; i < 5; ++i) {
                double x = 0.24 + i * 0.13;
                cairo_move_to(cr, x - 0.08, 0.4);
                cairo_line_to(cr, x, 0.12);
                cairo_line_to(cr, x + 0.08, 0.4);
            }
            cairo_fill(cr);
            break;
        case 3:  // bun on top
            cairo_arc(cr, 0.5, 0.47, 0.3, M_PI, 2 * M_PI);
            cairo_fill(cr);
            fillCircle(cr, 0.5, 0.14, 0.1, hairColor(style));
            break;
        case 4:  // side parting
            cairo_move_to(cr, 0.2, 0.45);
            cairo_curve_to(cr, 0.2, 0.1, 0.8, 0.1, 0.82, 0.42);
            cairo_line_to(cr, 0.4, 0.3);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        default:  // cap
            cairo_arc(cr, 0.5, 0.44, 0.3, M_PI, 2 * M_PI);
            // Replaces the hair colour set at the top. Cairo reads the colour when it fills, so
            // setting it after the arc still works; the peak below uses it too.
            setColor(cr, dotBlue);
            cairo_fill(cr);
            cairo_rectangle(cr, 0.45, 0.38, 0.42, 0.07);
            cairo_fill(cr);
            break;
    }
}

void drawEyes(cairo_t* cr, int style) {
    // The two eyes lie 0.11 either side of the middle of the cell. The glasses in drawFace use the
    // same positions, so move both together.
    for (double x : {0.39, 0.61}) {
        switch (style) {
            case 0:
                fillCircle(cr, x, 0.52, 0.04, ink);
                break;
            case 1:
                fillCircle(cr, x, 0.52, 0.06, white);
                fillCircle(cr, x, 0.53, 0.035, ink);
                break;
            case 2:  // smiling arcs
                // Drops any current point; otherwise the arc would start with a line drawn from
                // there.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, 0.54, 0.045, M_PI, 2 * M_PI);
                setColor(cr, ink);
                cairo_set_line_width(cr, 0.025);
                cairo_stroke(cr);
                break;
            default:  // lines
                cairo_rectangle(cr, x - 0.05, 0.51, 0.1, 0.025);
                setColor(cr, ink);
                cairo_fill(cr);
                break;
        }
    }
}

void drawMouth(cairo_t* cr, int style) {
    setColor(cr, redDark);
    cairo_set_line_width(cr, 0.03);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (style) {
        case 0:
            // These angles cover the lower part of the circle, which makes a smile; the next style
            // fills the whole lower half as an open mouth.
            cairo_arc(cr, 0.5, 0.62, 0.09, 0.15 * M_PI, 0.85 * M_PI);
            cairo_stroke(cr);
            break;
        case 1:
            cairo_arc(cr, 0.5, 0.64, 0.08, 0, M_PI);
            cairo_fill(cr);
            break;
        case 2:
            fillCircle(cr, 0.5, 0.69, 0.04, redDark);
            break;
        default:
            cairo_move_to(cr, 0.43, 0.69);
            cairo_line_to(cr, 0.57, 0.69);
            cairo_stroke(cr);
            break;
    }
}

// Paints face n into the square cell at (x, y), from back to front. The save and restore keep its
// scale, colours and line settings from reaching the next face.
void drawFace(cairo_t* cr, double x, double y, double size, int n) {
    FaceLook look = lookOf(n);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Below this, every measure is a fraction of the cell, line widths included: 0.025 is 0.8
    // points in a 32 point cell and 2 points in an 80 point one.
    cairo_scale(cr, size, size);
    roundedRect(cr, 0.02, 0.02, 0.96, 0.96, 0.16);
    fillVertical(cr, 0, 1, backgroundColor(look.background).lighter(0.2),
                 backgroundColor(look.background).darker(0.1));
    roundedRect(cr, 0.3, 0.78, 0.4, 0.2, 0.08);
    // Going 3 places round the 8 colours never lands on the background's own, so the clothes stand
    // out from it.
    setColor(cr, backgroundColor((look.background + 3) % 8).darker(0.3));
    cairo_fill(cr);
    // Long hair must go behind the head, or its big rounded box would cover the face. The other
    // styles sit on top of the head.
    if (look.hair == 1) drawHair(cr, look.hair);
    fillCircle(cr, 0.5, 0.55, 0.27, skinColor(look.skin));
    if (look.hair != 1) drawHair(cr, look.hair);
    if (look.hair == 1) {
        // The head has just covered the front of the long hair, so this puts a fringe back over
        // the forehead.
        cairo_arc(cr, 0.5, 0.46, 0.27, M_PI * 1.05, M_PI * 1.95);
        setColor(cr, hairColor(look.hair));
        cairo_fill(cr);
    }
    drawEyes(cr, look.eyes);
    drawMouth(cr, look.mouth);
    if (look.blush) {
        fillCircle(cr, 0.33, 0.62, 0.04, {1, 0.4, 0.4, 0.45});
        fillCircle(cr, 0.67, 0.62, 0.04, {1, 0.4, 0.4, 0.45});
    }
    if (look.glasses) {
        for (double gx : {0.39, 0.61}) strokeCircle(cr, gx, 0.52, 0.08, ink, 0.025);
        // The bridge joins the rims exactly: 0.39 + 0.08 = 0.47 and 0.61 - 0.08 = 0.53.
        cairo_move_to(cr, 0.47, 0.52);
        cairo_line_to(cr, 0.53, 0.52);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void makeFaceSheet(const Output& out, const char* name, double cell) {
    // Rounds up so that a part-filled last row counts: (90 + 7) / 8 = 12 rows, the last holding
    // two faces.
    int rows = (kFaceCount + kPerRow - 1) / kPerRow;
    Canvas canvas(kPerRow * cell, rows * cell);
    for (int n = 0; n < kFaceCount; ++n) {
        // The integer division gives the row: face 10 is in column 2 of row 1, at (64, 32) on the
        // sheet with 32 point cells.
        drawFace(canvas.cr(), (n % kPerRow) * cell, (n / kPerRow) * cell, cell, n);
    }
    canvas.save(out.path(name));
}

// Unlike the player faces, this one is laid out directly in the points of its 32 x 32 picture. The
// lamp is drawn after the aerial and so covers its tip; the head starts at y = 8, where the aerial
// ends.
void makeRobotFace(const Output& out) {
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    fillRounded(cr, 0.5, 0.5, 31, 31, 5, night.lighter(0.2));
    cairo_move_to(cr, 16, 3);
    cairo_line_to(cr, 16, 8);
    setColor(cr, grey);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    fillCircle(cr, 16, 3.5, 2, red);
    fillRounded(cr, 6, 8, 20, 18, 4, grey.lighter(0.3));
    fillCircle(cr, 12, 15, 3, teal.lighter(0.4));
    fillCircle(cr, 20, 15, 3, teal.lighter(0.4));
    fillRounded(cr, 11, 20.5, 10, 2.5, 1, greyDark);
    canvas.save(out.path("trustee.png"));
}

}  // namespace

// Both sheets use the same numbering and eight columns, so a face number finds the same face in
// the same row and column on either one.
void makeFaces(const Output& out) {
    makeFaceSheet(out, "face_normal.png", 32);
    makeFaceSheet(out, "bigface_icon.png", 80);
    makeRobotFace(out);
}

}  // namespace assetgen
