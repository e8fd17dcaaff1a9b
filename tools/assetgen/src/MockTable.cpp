// Mock tables for review: the game's seat layout (hands, melds, discards of the three
// seats, the wall panel, the clock and the enlarged discard) computed with the same layout
// numbers as the table code, drawn from the real tile sheets at on-screen size.
#include <algorithm>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ContactSheet.h"
#include "Picture.h"

namespace assetgen {

namespace {

constexpr double W = 480, H = 320;

// One tile to draw: sheet, cell, position of its lower-left corner in table coordinates
// (y up, as the game places tiles), and its drawing order.
struct Placed {
    const Picture* sheet;
    int columns, rows, cell;
    double x, y;
    int z;
    int order;
};

class Table {
  public:
    explicit Table(const std::string& dir)
        : front(dir + "/sparrow_front.png"),
          back(dir + "/sparrow_back.png"),
          leftBack(dir + "/sparrow_leftback.png"),
          rightBack(dir + "/sparrow_rightback.png"),
          left(dir + "/sparrowleft.png"),
          right(dir + "/sparrowright.png"),
          felt(dir + "/gamepartial-background.png"),
          heapPanel(dir + "/heapcard_back.png"),
          clock(dir + "/time_back.png"),
          bubble(dir + "/action_back.png") {}

    Picture front, back, leftBack, rightBack, left, right, felt, heapPanel, clock, bubble;
    std::vector<Placed> tiles;

    void add(const Picture& sheet, int columns, int rows, int cell, double x, double y, int z) {
        tiles.push_back({&sheet, columns, rows, cell, x, y, z, static_cast<int>(tiles.size())});
    }
    void render(const std::string& path) const;
};

int cellOf(int tile) {
    if (tile > 0x31) return tile - 0x23;
    int low = (tile & 0x0F) - 1, high = tile >> 4;
    return tile >= 0x21 ? low + 9 * high - 18 : low + 9 * high;
}

void Table::render(const std::string& path) const {
    Canvas canvas(W, H);
    cairo_t* cr = canvas.cr();
    felt.drawWhole(cr, 0, 0);
    heapPanel.drawWhole(cr, W / 2 - heapPanel.width() / 2, H - 250 - heapPanel.height() / 2);
    clock.drawWhole(cr, W / 2 - clock.width() / 2, H - 180 - clock.height() / 2);
    std::vector<Placed> sorted = tiles;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Placed& a, const Placed& b) { return a.z < b.z; });
    for (const Placed& t : sorted) {
        double cw = t.sheet->width() / t.columns, ch = t.sheet->height() / t.rows;
        int column = t.cell % t.columns, row = t.cell / t.columns;
        t.sheet->draw(cr, t.x, H - t.y - ch, column * cw, row * ch, cw, ch);
    }
    // The latest discard enlarged in its bubble over the own seat.
    double bx = W / 2 - bubble.width() / 2, by = H - 110 - bubble.height() / 2;
    bubble.drawWhole(cr, bx, by);
    double fw = front.width() / 9, fh = front.height() / 4;
    front.draw(cr, bx + 24 - fw / 2, by + bubble.height() - 37 - fh / 2, 4 * fw, 0, fw, fh);
    canvas.save(path);
}

// Row and place of the n-th discard: capacities shrink by `step` while above 7.
void discardPlace(int n, int capacity, int step, int& r, int& c) {
    r = 0;
    while (capacity > 7 && capacity <= n) {
        n -= capacity;
        ++r;
        capacity -= step;
    }
    c = n;
}

const int kTiles[] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x21, 0x22,
                      0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x35, 0x36, 0x37};

int tileAt(int i) { return kTiles[i % 21]; }

void addDiscards(Table& t) {
    for (int n = 0; n < 30; ++n) {
        int r, c;
        discardPlace(n, 12, 2, r, c);
        double sw = t.back.width() / 9, sh = t.back.height() / 3;
        t.add(t.back, 9, 3, cellOf(tileAt(n)), (W - 12 * sw) / 2 + (r + c) * sw, r * (sh - 8) + 70,
              3 - (n + 1) / 12);
        discardPlace(n, 10, 1, r, c);
        double rw = t.rightBack.width() / 9, rh = t.rightBack.height() / 3;
        t.add(t.rightBack, 9, 3, cellOf(tileAt(n + 5)), W - rw - 95 - r * rw,
              (c + r) * (rh - 5) + 115, (n / 10 + 1) * (14 - n % 10));
        double lw = t.leftBack.width() / 9, lh = t.leftBack.height() / 3;
        t.add(t.leftBack, 9, 3, cellOf(tileAt(n + 11)), r * lw + 95, H - c * (lh - 5) - 70, 0);
    }
}

// Melds of the three seats; returns the hand offsets they leave (own, right, left).
void addMelds(Table& t, int melds, double offsets[3]) {
    double w = t.back.width() / 9;
    double L = 3 * w + 10;
    double rw = t.rightBack.width() / 9, s = t.rightBack.height() / 3 - 5, Ls = 3 * s + 10;
    double lh = t.leftBack.height() / 3;
    for (int m = 0; m < melds; ++m) {
        int tile = tileAt(m * 4 + 2);
        int n = m % 2 == 0 ? 4 : 3;
        for (int j = 0; j < n; ++j) {
            bool top = j == 3;
            t.add(t.back, 9, 3, cellOf(tile), m * L + (top ? w : j * w), top ? 5 : 1, 10 + j);
            t.add(t.rightBack, 9, 3, cellOf(tile), W - rw,
                  top ? m * Ls + s + 55 : m * Ls + j * s + 50, top ? 50 : 10 + 3 - j);
            // The left seat's melds are placed by their upper-left corner.
            double yTop = top ? H - (m * Ls + s) + 5 : H - (m * Ls + j * s);
            t.add(t.leftBack, 9, 3, cellOf(tile), 1, yTop - lh, 10 + j);
        }
    }
    offsets[0] = 1 + melds * L;
    offsets[1] = 70 + (melds > 0 ? melds * 3 * s + (melds - 1) * 10 : 0);
    offsets[2] = 40 + (melds > 0 ? melds * 3 * s + (melds - 1) * 10 : 0);
}

void addHands(Table& t, int ownCount, int sideCount, int handLimit, const double offsets[3]) {
    double w = t.front.width() / 9;
    for (int k = 0; k < ownCount; ++k) {
        double x = offsets[0] + k * w + (k + 1 >= handLimit ? 10 : 0);
        t.add(t.front, 9, 4, cellOf(tileAt(k * 2)), x, 1, 20);
    }
    double h = t.right.height(), step = static_cast<int>(h - 22);
    for (int k = 0; k < sideCount; ++k) {
        double extra = k + 1 >= handLimit ? 10 : 0;
        t.add(t.right, 7, 1, 0, W - 15, k * step + offsets[1] + extra, 40 + sideCount + 1 - k);
        t.add(t.left, 7, 1, 0, -20, H - (k * step + offsets[2]) - extra, 40 + k);
    }
}

void renderTable(const std::string& dir, const std::string& path, int melds, int ownCount,
                 int sideCount) {
    Table t(dir);
    addDiscards(t);
    double offsets[3];
    addMelds(t, melds, offsets);
    addHands(t, ownCount, sideCount, 14 - 3 * melds, offsets);
    t.render(path);
}

}  // namespace

void makeMockTable(const std::string& resourceDir, const std::string& outDir) {
    renderTable(resourceDir, outDir + "/mock_table_hands.png", 0, 14, 13);
    renderTable(resourceDir, outDir + "/mock_table_melds.png", 4, 2, 1);
}

}  // namespace assetgen
