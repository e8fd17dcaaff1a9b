// Every captioned button of the game in its normal and pressed looks (and the switched-off
// look of the claim buttons), the page arrows, the check boxes and the room cards.
#include <cmath>
#include <string>

#include "Button.h"
#include "Canvas.h"
#include "Output.h"
#include "Text.h"

namespace assetgen {

namespace {

using namespace palette;

// Plate colours shared by the groups below. Green is on the start, continue, play and confirm
// buttons, slate on cancel and leave among others, so a change here recolours buttons on several
// screens.
const Color kOrange = Color::hex(0xE07B24);
const Color kBlue = Color::hex(0x2F6FC0);
const Color kPurple = Color::hex(0x8346B8);
const Color kGreen = Color::hex(0x2E9E55);
const Color kSlate = Color::hex(0x56677A);

// Each claim gets three files, for example peng_icon.png, peng_select.png and peng_none.png. The
// cancel button gets the first two only.
void makeClaimButtons(const Output& out) {
    struct Claim {
        const char* stem;
        const char* caption;
        Color plate;
    };
    const Claim claims[] = {
        {"peng", "碰", kOrange}, {"gang", "杠", kBlue}, {"ming", "明", kPurple}, {"hu", "胡", red}};
    for (const Claim& c : claims) {
        // The values follow the field order of ButtonStyle: width, height, plate, caption, caption
        // size, round. At 48 points drawPlate makes a disc of radius 22.5, that is 48 / 2 - 1.5.
        ButtonStyle style{48, 48, c.plate, c.caption, 24, true};
        drawButtonPair(out, c.stem, style);
        drawButton(out, std::string(c.stem) + "_none.png", style, ButtonLook::Disabled);
    }
    // The stem goes into the file names as it stands, so a change to its spelling renames the
    // pictures.
    drawButtonPair(out, "cancle", {48, 48, kSlate, "取消", 14, true});
}

void makeTableButtons(const Output& out) {
    // Where the last field is left out, round stays false and the plate is a rounded rectangle.
    drawButtonPair(out, "btn_start", {110, 42, kGreen, "开始", 20});
    drawButtonPair(out, "bupiao", {90, 40, kSlate, "不飘", 18});
    drawButtonPair(out, "piaoone", {90, 40, kOrange, "飘一", 18});
    drawButtonPair(out, "piaotwo", {90, 40, red, "飘二", 18});
    // At 12 points these captions get the thin 0.8 outline from drawButton; its limit is 14, so
    // the 15 point caption of kouCard further down gets 1.2.
    drawButtonPair(out, "chat", {40, 32, teal, "聊天", 12});
    drawButtonPair(out, "android", {40, 32, kBlue, "托管", 12});
    drawButtonPair(out, "settings", {40, 32, kSlate, "设置", 12});
    drawButtonPair(out, "back", {40, 32, redDark.lighter(0.2), "返回", 12});
    drawButtonPair(out, "kouCard", {90, 36, kPurple, "确认扣牌", 15});
    // The result screen's two round buttons, centred 20 points left of the countdown digit
    // and 15 below it: at 34 points across the play-again plate stays clear of the digit.
    drawButtonPair(out, "leftover", {34, 34, kSlate, "离开", 12, true});
    drawButtonPair(out, "playangin", {34, 34, kGreen, "继续", 12, true});
    drawButtonPair(out, "xiangfan", {100, 34, kOrange, "襄阳话", 16});
    drawButtonPair(out, "putong", {100, 34, kBlue, "普通话", 16});
    // As wide as the 480 point full-screen pictures, so this button forms a strip across the whole
    // screen.
    drawButtonPair(out, "stustee", {480, 40, Color::hex(0x2B3A4A), "托管中 · 点击取消托管", 16});
}

void makeMenuButtons(const Output& out) {
    // One plate colour, size and caption size for the whole menu, so the items look alike in a
    // column; a new item should repeat them.
    const Color plate = woodDark.lighter(0.1);
    drawButtonPair(out, "network_menu", {150, 44, plate, "网络游戏", 20});
    drawButtonPair(out, "localgame_menu", {150, 44, plate, "本地游戏", 20});
    drawButtonPair(out, "settings_menu", {150, 44, plate, "游戏设置", 20});
    drawButtonPair(out, "back_menu", {150, 44, plate, "退出", 20});
    drawButtonPair(out, "history_menu", {150, 44, plate, "牌局回放", 20});
}

// The hand history's rows and the replay's controls in the title bar.
void makeReplayButtons(const Output& out) {
    drawButtonPair(out, "history_row", {400, 26, tealDark.lighter(0.15), "", 12});
    drawButtonPair(out, "replay_back", {50, 30, kSlate, "后退", 13});
    drawButtonPair(out, "replay_play", {50, 30, kGreen, "播放", 13});
    drawButtonPair(out, "replay_pause", {50, 30, kOrange, "暂停", 13});
    drawButtonPair(out, "replay_forward", {50, 30, kSlate, "前进", 13});
    drawButtonPair(out, "replay_speed", {50, 30, kBlue, "速度", 13});
}

void makeFormButtons(const Output& out) {
    drawButtonPair(out, "backmeun", {64, 28, kSlate, "返回", 14});
    drawButtonPair(out, "register", {64, 28, kOrange, "注册", 14});
    drawButtonPair(out, "logout", {64, 28, redDark.lighter(0.2), "注销", 14});
    drawButtonPair(out, "commit", {110, 38, kGreen, "确定", 18});
    drawButtonPair(out, "loadcancle", {100, 36, kSlate, "取消", 16});
    drawButtonPair(out, "changeface", {80, 28, kBlue, "换头像", 14});
    // Same size and caption size as the OK button below, so that the two match; change them
    // together.
    drawButtonPair(out, "cancelMenuItem", {90, 34, kSlate, "取消", 16});
    // The alert dialog shows the "_select" picture as the OK button's resting look and the
    // "_icon" picture while it is pressed, so the two are drawn that way round.
    ButtonStyle ok{90, 34, kGreen, "确定", 16};
    drawButton(out, "okMenuItem_select.png", ok, ButtonLook::Normal);
    drawButton(out, "okMenuItem_icon.png", ok, ButtonLook::Pressed);
}

// Draws a page arrow for either direction. When pressed, the panel and the arrow both move down
// 1.5 points and the gold darkens, while the shadow stays in place, which makes the button seem to
// sink.
void drawArrowButton(const Output& out, const std::string& name, bool pointsLeft, bool pressed) {
    Canvas canvas(40, 60);
    cairo_t* cr = canvas.cr();
    Color plate = pressed ? gold.darker(0.3) : gold;
    fillRounded(cr, 2, 3, 36, 55, 10, {0, 0, 0, 0.3});
    glossyPanel(cr, 2, 1 + (pressed ? 1.5 : 0), 36, 55, 10, {0, 0, 0, 0.35}, plate);
    // The sign mirrors the triangle about x = 20. Pointing left, the tip is at 20 - 9 = 11 and the
    // base at 20 + 7 = 27; pointing right, the tip is at 29 and the base at 13.
    double dir = pointsLeft ? -1 : 1;
    double cy = 29 + (pressed ? 1.5 : 0);
    cairo_move_to(cr, 20 + dir * 9, cy);
    cairo_line_to(cr, 20 - dir * 7, cy - 13);
    cairo_line_to(cr, 20 - dir * 7, cy + 13);
    cairo_close_path(cr);
    setColor(cr, plate);
    cairo_fill(cr);
    canvas.save(out.path(name));
}

// Both states share the same box, so swapping one picture for the other makes only the tick appear
// or vanish.
void drawCheckBox(const Output& out, const std::string& name, bool ticked) {
    Canvas canvas(24, 24);
    cairo_t* cr = canvas.cr();
    fillRounded(cr, 1.5, 2.5, 21, 21, 4, {0, 0, 0, 0.3});
    fillRounded(cr, 1.5, 1.5, 21, 21, 4, ivory);
    strokeRounded(cr, 1.5, 1.5, 21, 21, 4, woodDark, 1.4);
    if (ticked) {
        cairo_move_to(cr, 6, 12);
        cairo_line_to(cr, 10.5, 17);
        cairo_line_to(cr, 19, 6);
        setColor(cr, kGreen.darker(0.2));
        // The round caps add half the line width, 1.6 points, at each end: the tick's right end
        // reaches about x = 20.6, still inside the box, which ends at 22.5.
        cairo_set_line_width(cr, 3.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    canvas.save(out.path(name));
}

// A room card of the server list; the room's name and load are written over it.
void drawRoomCard(const Output& out, const std::string& name, bool pressed) {
    Canvas canvas(189, 87);
    cairo_t* cr = canvas.cr();
    Color plate = pressed ? tealDark : teal.darker(0.1);
    // The shadow lies 2 points below the plate and ends at y = 85, which keeps it within the 87
    // point picture.
    fillRounded(cr, 2, 4, 185, 81, 12, {0, 0, 0, 0.35});
    glossyPanel(cr, 2, 2, 185, 81, 12, plate, gold);
    // The badge behind the character covers x 10 to 40 and y 12 to 42. Its centre, (25, 27), is
    // where the character is drawn below, so the two must move together.
    fillRounded(cr, 10, 12, 30, 30, 6, {1, 1, 1, 0.12});
    TextStyle mark;
    mark.size = 18;
    mark.fill = gold;
    drawCentredText(cr, "房", 25, 27, mark);
    canvas.save(out.path(name));
}

}  // namespace

// Every step draws on canvases of its own and writes its own files, so the order of the calls
// doesn't matter.
void makeButtons(const Output& out) {
    makeClaimButtons(out);
    makeTableButtons(out);
    makeMenuButtons(out);
    makeReplayButtons(out);
    makeFormButtons(out);
    drawArrowButton(out, "left_button_back.png", true, false);
    drawArrowButton(out, "left_button_select.png", true, true);
    drawArrowButton(out, "right_button_back.png", false, false);
    drawArrowButton(out, "right_button_select.png", false, true);
    drawCheckBox(out, "check_btn.png", false);
    drawCheckBox(out, "check_select.png", true);
    drawRoomCard(out, "placeview_back.png", false);
    drawRoomCard(out, "placeview_select.png", true);
}

}  // namespace assetgen
