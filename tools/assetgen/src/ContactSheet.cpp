// Review pictures: every picture of a resource folder on one page at its on-screen size,
// and mock tables laid out with the game's own layout numbers.
#include "ContactSheet.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Paint.h"
#include "Picture.h"
#include "Text.h"

namespace assetgen {

namespace {

// Takes the files directly in the folder, not in subfolders, and only those whose extension is
// exactly lower-case ".png". The directory iterator promises no order; sorting keeps the page the
// same from run to run.
std::vector<std::string> pictureNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Works in two passes, because the page height is known only once every picture has its place. The
// first pass fills rows from left to right, the second draws. An empty folder gives a blank page
// 20 points high.
void makeContactSheet(const std::string& resourceDir, const std::string& outDir) {
    const double pageWidth = 1400, gap = 10, labelHeight = 12, maxWidth = 660;
    std::vector<std::string> names = pictureNames(resourceDir);
    struct Placed {
        std::string name;
        double x, y, zoom;
    };
    std::vector<Placed> placed;
    double x = gap, y = gap, rowHeight = 0;
    for (const std::string& name : names) {
        Picture p(resourceDir + "/" + name);
        // Shrinks wide pictures but never enlarges: a width of 800 gives 660 / 800 = 0.825, a
        // width of 100 stays at 1.
        double zoom = std::min(1.0, maxWidth / p.width());
        // The 70 point minimum leaves room for the name under a narrow picture.
        double w = std::max(p.width() * zoom, 70.0), h = p.height() * zoom + labelHeight;
        // No cell is wider than 660 points, so the first one of a row always fits and no row stays
        // empty.
        if (x + w > pageWidth - gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        placed.push_back({name, x, y, zoom});
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
    }
    Canvas page(pageWidth, y + rowHeight + gap);
    cairo_t* cr = page.cr();
    cairo_rectangle(cr, 0, 0, page.width(), page.height());
    setColor(cr, Color::hex(0x6B7B8C));
    cairo_fill(cr);
    TextStyle label;
    label.size = 8;
    label.bold = false;
    for (const Placed& item : placed) {
        Picture p(resourceDir + "/" + item.name);
        p.drawWhole(cr, item.x, item.y, item.zoom);
        // The same 70 point minimum as in the layout pass, so the name is centred on the cell that
        // was reserved; the 6 is half of labelHeight.
        drawCentredText(cr, item.name, item.x + std::max(p.width() * item.zoom, 70.0) / 2,
                        item.y + p.height() * item.zoom + 6, label);
    }
    page.save(outDir + "/contact_sheet.png");
}

}  // namespace assetgen
