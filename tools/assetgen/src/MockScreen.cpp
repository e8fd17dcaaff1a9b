// A mock of the table's controls for review: title bar and buttons, the three player
// panels with their marks, the clock, the wall panel, the claim bar, a hint with its
// confirm button, the piao choice and the auto-play bar, placed where the game puts them.
#include <string>

#include "Canvas.h"
#include "ContactSheet.h"
#include "Picture.h"
#include "Text.h"

namespace assetgen {

namespace {

constexpr double W = 480, H = 320;

// Places pictures by the game's conventions: table coordinates with y up and an anchor.
class Screen {
  public:
    Screen(const std::string& dir, cairo_t* cr) : m_dir(dir), m_cr(cr) {}

    void put(const std::string& name, double x, double y, double ax = 0.5, double ay = 0.5) {
        Picture p(m_dir + "/" + name);
        p.drawWhole(m_cr, x - ax * p.width(), H - y - (1 - ay) * p.height());
    }
    // One frame of a strip of `frames` equal frames side by side.
    void putFrame(const std::string& name, int frames, int frame, double x, double y) {
        Picture p(m_dir + "/" + name);
        double fw = p.width() / frames;
        p.draw(m_cr, x - fw / 2, H - y - p.height() / 2, frame * fw, 0, fw, p.height());
    }
    void putCell(const std::string& name, double sx, double sy, double sw, double sh, double x,
                 double y) {
        Picture p(m_dir + "/" + name);
        p.draw(m_cr, x - sw / 2, H - y - sh / 2, sx, sy, sw, sh);
    }

  private:
    std::string m_dir;
    cairo_t* m_cr;
};

void drawPanel(Screen& s, double px, double py, int face, bool banker, bool ready) {
    s.put("smallface_back.png", px - 5, py + 25, 0, 0);
    s.putCell("face_normal.png", (face % 8) * 32, (face / 8) * 32, 32, 32, px - 5 + 22,
              py + 25 + 22);
    s.putFrame("round_action.png", 5, 2, px - 8 + 25, py + 22 + 25);
    if (banker) s.put("banker_icon.png", px + 15, py + 80);
    if (ready) s.put("user_ready.png", px + 16, py - 10);
    s.put("listen_icon.png", px + 47, py + 50);
}

}  // namespace

void makeMockScreen(const std::string& resourceDir, const std::string& outDir) {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    Screen s(resourceDir, cr);
    s.put("gamepartial-background.png", W / 2, H / 2);
    s.put("selectpart_icon.png", W / 2, H, 0.5, 1);
    const char* buttons[4] = {"chat_icon.png", "android_icon.png", "settings_icon.png",
                              "back_icon.png"};
    const double offsets[4] = {-130, -85, 85, 130};
    for (int i = 0; i < 4; ++i) s.put(buttons[i], W / 2 + offsets[i], H - 20);
    s.put("heapcard_back.png", W / 2, 250);
    s.putFrame("heapcard_icon.png", 6, 5, W / 2 - 50 + 10 + 15, 250 - 28 + 5 + 10);
    TextStyle count;
    count.size = 14;
    count.bold = false;
    count.fill = Color::hex(0xFCFBAF);
    drawCentredText(cr, "剩:84", W / 2 - 50 + 45 + 18, H - (250 - 28 + 7 + 8), count);
    s.put("heapcardback_icon.png", W / 2, 160);
    s.put("time_back.png", W / 2, 180);
    s.putCell("arrow_icon.png", 21.3, 0, 21.3, 21, W / 2, 180 - 35);
    s.putCell("time_number.png", 12, 0, 12, 14, W / 2 - 5, 180);
    s.putCell("time_number.png", 108, 0, 12, 14, W / 2 + 5, 180);
    drawPanel(s, 35, 55, 3, true, false);
    drawPanel(s, 35, 210, 17, false, true);
    drawPanel(s, W - 44 - 25, 210, 42, false, true);
    // The claim bar slid fully in from the right edge, and the buttons in a row.
    Picture bar(resourceDir + "/pengcard_back.png");
    double barX = W - bar.width(), barY = 60;
    s.put("pengcard_back.png", barX, barY, 0, 0);
    const char* claims[5] = {"peng_icon.png", "gang_none.png", "ming_icon.png", "hu_icon.png",
                             "cancle_icon.png"};
    for (int i = 0; i < 5; ++i) {
        s.put(claims[i], barX + bar.width() / 2 + (i - 2) * 53, barY + bar.height() / 2);
    }
    s.put("koucard_notify.png", W / 2, 65);
    s.put("kouCard_icon.png", 320, 75);
    double piaoX = (W - (3 * 90 + 20)) / 2;
    for (int i = 0; i < 3; ++i) {
        const char* piao[3] = {"bupiao_icon.png", "piaoone_icon.png", "piaotwo_icon.png"};
        s.put(piao[i], piaoX + 100 * i, 110, 0, 0);
    }
    s.put("stustee_icon.png", 0, 0, 0, 0);
    canvas.save(outDir + "/mock_table_controls.png");
}

}  // namespace assetgen
