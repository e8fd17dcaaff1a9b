// Small pictures laid over the table and the screens: seat marks, result stamps, hint
// banners, load marks, bubbles, panels, the text field, the slider and the plates behind
// the claim bar, the clock and the wall count.
#include <algorithm>
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Output.h"
#include "Text.h"

namespace assetgen {

namespace {

using namespace palette;

// A round seal with one character: banker, declared hand.
void drawSeal(const Output& out, const std::string& name, const char* glyph, const Color& c,
              double size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    double r = size / 2 - 1;
    fillCircle(cr, size / 2, size / 2 + 0.8, r, {0, 0, 0, 0.35});
    fillCircle(cr, size / 2, size / 2, r, c);
    strokeCircle(cr, size / 2, size / 2, r - 1.6, gold, 1.2);
    TextStyle t;
    t.size = size * 0.55;
    t.fill = white;
    drawCentredText(cr, glyph, size / 2, size / 2, t);
    canvas.save(out.path(name));
}

// A stamp-like label: coloured plate, white caption with a dark outline.
void drawStamp(const Output& out, const std::string& name, const char* caption, double w, double h,
               const Color& c, double captionSize) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    fillRounded(cr, 1, 2, w - 2, h - 2, h * 0.25, {0, 0, 0, 0.35});
    glossyPanel(cr, 1, 1, w - 2, h - 3, h * 0.25, c, gold);
    TextStyle t;
    t.size = captionSize;
    t.outline = c.darker(0.5);
    t.outlineWidth = 1.2;
    drawCentredText(cr, caption, w / 2, (h - 2) / 2, t);
    canvas.save(out.path(name));
}

// A hint banner over the own hand: dark translucent plate with a gold caption. The game
// centres hint pictures at x = 240; `rightEdge` > 0 ends the banner that many points right
// of the picture's centre, leaving the rest of the picture clear (room for a button).
void drawHint(const Output& out, const std::string& name, const char* caption, const Color& edge,
              double rightEdge = 0) {
    TextStyle t;
    t.size = 15;
    t.fill = cream;
    Canvas measure(1, 1);
    double banner = textWidth(measure.cr(), caption, t) + 36;
    double w = rightEdge > 0 ? 2 * std::max(banner - rightEdge, rightEdge) : banner;
    double x = rightEdge > 0 ? w / 2 + rightEdge - banner : 0;
    Canvas canvas(w, 30);
    cairo_t* cr = canvas.cr();
    fillRounded(cr, x + 1, 1, banner - 2, 28, 14, {0, 0, 0, 0.72});
    strokeRounded(cr, x + 1.5, 1.5, banner - 3, 27, 13.5, edge, 1.4);
    drawCentredText(cr, caption, x + banner / 2, 15, t);
    canvas.save(out.path(name));
}

// A plain panel: rounded, dark translucent with a gold rim; `margin` leaves that many clear
// points left and right of it in the picture, `clearTop` that many above it.
void drawPanel(const Output& out, const std::string& name, double w, double h, const Color& fill,
               double radius, double margin = 0, double clearTop = 0) {
    Canvas canvas(w + 2 * margin, h + clearTop);
    cairo_t* cr = canvas.cr();
    cairo_translate(cr, margin, clearTop);
    fillRounded(cr, 1, 2, w - 2, h - 2, radius, {0, 0, 0, 0.3});
    roundedRect(cr, 1, 1, w - 2, h - 3, radius);
    fillVertical(cr, 0, h, fill.lighter(0.08), fill.darker(0.15));
    strokeRounded(cr, 1.5, 1.5, w - 3, h - 4, radius, gold.darker(0.1), 1.2);
    canvas.save(out.path(name));
}

void makeSeatMarks(const Output& out) {
    drawSeal(out, "banker_icon.png", "庄", red, 22);
    drawSeal(out, "listen_icon.png", "明", Color::hex(0x8346B8), 22);
    // 38 points wide: at the right seat the mark starts clear of the discard bubble's body.
    drawStamp(out, "user_ready.png", "准备", 38, 22, Color::hex(0x2E9E55), 13);
    drawPanel(out, "smallface_back.png", 44, 44, woodDark, 7);
    drawPanel(out, "bigface_back.png", 90, 90, woodDark, 10);
}

void makeResultMarks(const Output& out) {
    // The result's win pictures stand at x = W - 120, left of the buttons at W - 45 ± 22.
    drawStamp(out, "zimo.png", "自摸", 52, 34, red, 18);
    drawStamp(out, "fangpao.png", "点炮", 52, 34, Color::hex(0x56677A), 18);
    drawStamp(out, "huangzhuang.png", "荒庄", 120, 56, Color::hex(0x7A5A2B), 34);
    // The winner band stands at x = 23 of a row whose avatar reaches x = 46 and whose
    // buttons begin at x = W - 62: the frame is drawn from 31 to 393 of its 434 points, so it
    // runs between them and passes through neither.
    const double bandLeft = 31, bandWidth = 362;
    Canvas band(434, 96);
    cairo_t* cr = band.cr();
    roundedRect(cr, bandLeft + 1, 1, bandWidth - 2, 94, 12);
    cairo_pattern_t* p = cairo_pattern_create_linear(bandLeft, 0, bandLeft + bandWidth, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, gold.r, gold.g, gold.b, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, gold.r, gold.g, gold.b, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    strokeRounded(cr, bandLeft + 1.5, 1.5, bandWidth - 3, 93, 12, gold, 1.5);
    band.save(out.path("win_back.png"));
}

void makeHints(const Output& out) {
    drawHint(out, "hukou_notify.png", "请选择听牌后要打出的牌", gold);
    // Shown with the confirm button centred at (320, 75), 45 points wide each side: the
    // banner ends 30 points right of the centre, clear of the button.
    drawHint(out, "koucard_notify.png", "请选择要扣的牌", gold, 30);
    drawHint(out, "hukou_erro.png", "打出这张牌不能听牌，请重新选择", red);
    drawHint(out, "selectgang_icon.png", "请选择要杠的牌", gold);
}

void makeLoadMarks(const Output& out) {
    drawStamp(out, "state_idle_icon.png", "空闲", 44, 22, Color::hex(0x2E9E55), 13);
    drawStamp(out, "state_general_icon.png", "正常", 44, 22, Color::hex(0x2F6FC0), 13);
    drawStamp(out, "state_hot_icon.png", "繁忙", 44, 22, Color::hex(0xE07B24), 13);
    drawStamp(out, "state_houseFull_icon.png", "爆满", 44, 22, red, 13);
}

// The outline of a speech bubble: a rounded box from (x0, y0) to (x1, y1) whose lower left
// corner runs out into a tail with its tip at (tipX, tipY), leaving the left side at `tailTop`
// and coming back along the bottom at `tailEnd`.
void bubblePath(cairo_t* cr, double x0, double y0, double x1, double y1, double r, double tipX,
                double tipY, double tailTop, double tailEnd) {
    cairo_new_path(cr);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 1.5 * M_PI);
    cairo_arc(cr, x1 - r, y0 + r, r, 1.5 * M_PI, 2 * M_PI);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, 0.5 * M_PI);
    cairo_line_to(cr, tailEnd, y1);
    cairo_line_to(cr, tipX, tipY);
    cairo_line_to(cr, x0, tailTop);
    cairo_close_path(cr);
}

// A speech bubble with its tail at the lower left, pointing at the speaker (the panel turns
// it for other seats). The body spans the whole height: the chat text box is centred on the
// picture and two lines of it fill 40 of the 50 points.
void drawBubble(const Output& out, const std::string& name, double w, double h) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    const double left = 9;
    bubblePath(cr, left, 1, w - 1, h - 1, 10, 1, h - 2, h - 18, left + 14);
    setColor(cr, {1, 1, 1, 0.92});
    cairo_fill_preserve(cr);
    setColor(cr, night);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    bubblePath(cr, left + 2, 3, w - 3, h - 3, 8, 5, h - 4, h - 17, left + 12);
    setColor(cr, Color::hex(0x2B3A4A, 0.9));
    cairo_fill(cr);
    canvas.save(out.path(name));
}

// The bubble that shows the latest discard enlarged; the tile (30 points wide) sits centred
// at (24, 37). The body leaves 2.5 points beside the tile and clear margins beyond, so that at
// the right seat it ends before that panel's ready mark.
void drawDiscardBubble(const Output& out) {
    Canvas canvas(48, 70);
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 6.5, 1, 35, 60, 7);
    cairo_move_to(cr, 18, 60);
    cairo_line_to(cr, 24, 69);
    cairo_line_to(cr, 30, 60);
    cairo_close_path(cr);
    setColor(cr, {1, 0.97, 0.85, 0.95});
    cairo_fill_preserve(cr);
    setColor(cr, goldDark);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    canvas.save(out.path("action_back.png"));
}

void makeBubblesAndPanels(const Output& out) {
    drawBubble(out, "chat_back.png", 210, 50);
    drawDiscardBubble(out);
    drawPanel(out, "userinfo_back.png", 190, 140, night, 10);
    drawPanel(out, "alertview_back.png", 280, 170, night, 14);
    drawPanel(out, "settings_back.png", 400, 250, night, 16);
    drawPanel(out, "message_back.png", 230, 30, Color::hex(0x000000, 0.6), 8);
    // The claim bar always ends at the window's right edge; its clear right margin keeps
    // the plate off the right seat's melds in the last 30 points (the left one centres
    // the buttons on the plate).
    drawPanel(out, "pengcard_back.png", 300, 58, Color::hex(0x000000, 0.55), 14, 32);
    // The wall count is centred at y = 250, where the online table's marquee strip begins:
    // the picture's upper half is clear, so the panel (and the count on it, 7 points above
    // its foot) ends at the strip's lower edge.
    drawPanel(out, "heapcard_back.png", 100, 28, Color::hex(0x000000, 0.55), 10, 0, 28);
}

// A blank key of the keyboard, ivory with a shaded lower edge; the game writes the key's
// name over it.
void drawKeyCap(const Output& out, const std::string& name, double w, double h) {
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    fillRounded(cr, 0.5, 1.5, w - 1, h - 2, 4, ivoryEdge.darker(0.25));
    roundedRect(cr, 0.5, 0.5, w - 1, h - 3, 4);
    fillVertical(cr, 0, h - 3, white, ivoryShade);
    strokeRounded(cr, 0.8, 0.8, w - 1.6, h - 3.6, 3.6, ivoryEdge, 0.8);
    canvas.save(out.path(name));
}

// The keyboard focus mark's upper left corner (the game mirrors it for the other three):
// a thick gold bracket with a dark rim and a soft shadow, plain to see on the felt, the wood
// of the buttons and the ivory of the check boxes alike.
void drawFocusCorner(const Output& out) {
    Canvas canvas(16, 16);
    cairo_t* cr = canvas.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto bracket = [cr](double dx, double dy) {
        cairo_move_to(cr, 3 + dx, 14 + dy);
        cairo_line_to(cr, 3 + dx, 3 + dy);
        cairo_line_to(cr, 14 + dx, 3 + dy);
    };
    const struct {
        double offset, width;
        Color colour;
    } strokes[] = {{0.8, 5.4, {0, 0, 0, 0.35}},
                   {0, 5.4, goldDark.darker(0.35)},
                   {0, 3.4, gold.lighter(0.25)},
                   {-0.5, 1.0, white}};
    for (const auto& s : strokes) {
        bracket(s.offset, s.offset);
        setColor(cr, s.colour);
        cairo_set_line_width(cr, s.width);
        cairo_stroke(cr);
    }
    canvas.save(out.path("focus_corner.png"));
}

// The wait hint strip's plate (drawn for the tallest strip: a caption and five rows of two
// waits), the keyboard's help panel with its key caps and the focus mark.
void makeHintAndKeyPanels(const Output& out) {
    drawPanel(out, "waithint_back.png", 60, 132, Color::hex(0x000000, 0.6), 8);
    drawPanel(out, "keyhelp_back.png", 400, 270, night, 16);
    drawKeyCap(out, "keycap_icon.png", 30, 20);
    drawKeyCap(out, "keycap_wide.png", 62, 20);
    drawFocusCorner(out);
}

void makeFormParts(const Output& out) {
    Canvas field(125, 23);
    fillRounded(field.cr(), 0.5, 0.5, 124, 22, 4, white);
    strokeRounded(field.cr(), 0.5, 0.5, 124, 22, 4, greyDark, 0.8);
    field.save(out.path("textfield_back.png"));
    Canvas track(160, 12);
    fillRounded(track.cr(), 1, 2, 158, 8, 4, gold);
    strokeRounded(track.cr(), 1, 2, 158, 8, 4, goldDark, 1);
    track.save(out.path("mintrack_icon.png"));
    Canvas thumb(24, 24);
    fillCircle(thumb.cr(), 12, 13, 10.5, {0, 0, 0, 0.35});
    fillCircle(thumb.cr(), 12, 12, 10.5, ivory);
    strokeCircle(thumb.cr(), 12, 12, 10, goldDark, 1.6);
    fillCircle(thumb.cr(), 12, 12, 4, gold);
    thumb.save(out.path("thumb_icon.png"));
}

// The game's title bar: the four buttons sit at ±85 and ±130 from its centre. It carries no
// text: the screens put their own title ("本地房间" …) on it.
void drawTitleBar(const Output& out) {
    Canvas canvas(320, 40);
    cairo_t* cr = canvas.cr();
    roundedRect(cr, 0, -12, 320, 51, 14);
    fillVertical(cr, 0, 40, woodDark.lighter(0.2), woodDark.darker(0.25));
    strokeRounded(cr, 1, -12, 318, 50, 13, gold, 1.4);
    canvas.save(out.path("selectpart_icon.png"));
}

}  // namespace

void makeMarks(const Output& out) {
    makeSeatMarks(out);
    makeResultMarks(out);
    makeHints(out);
    makeLoadMarks(out);
    makeBubblesAndPanels(out);
    makeFormParts(out);
    makeHintAndKeyPanels(out);
    drawTitleBar(out);
}

}  // namespace assetgen
