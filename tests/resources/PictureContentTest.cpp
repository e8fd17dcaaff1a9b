// The pictures show what the game cuts out of them: every tile cell and face drawn and
// different from the others, unused cells empty, animation frames changing, and the
// full-screen backgrounds without holes.
#include <gtest/gtest.h>

#include <vector>

#include "ResourceReaders.h"

namespace tw::resources {
namespace {

// Decodes pictures into RGBA pixels and judges them by cells of a grid: how much of a cell is
// painted, and whether two cells hold the same pixels. A picture that can't be decoded is reported
// as a failure and replaced by an empty one, which the helpers accept, so a test goes on to its
// other checks. The grids and limits in the tests mirror what the game cuts out and where it
// places it, and have to change together with it.
Rgba load(const std::string& name) {
    std::string error;
    auto picture = decodePng(std::string(TW_RESOURCE_DIR) + "/" + name, error);
    if (!picture) ADD_FAILURE() << name << ": " << error;
    return picture.value_or(Rgba{});
}

// One cell of a grid, as pixel rectangle.
struct Cell {
    uint32_t x, y, w, h;
};

// Counts cells row by row from the top left: index 22 with 9 columns is column 4 of row 2. The
// divisions round down, so pixels left over at the right or bottom edge belong to no cell.
Cell cellOf(const Rgba& p, int columns, int rows, int index) {
    uint32_t w = p.width / columns, h = p.height / rows;
    return {(index % columns) * w, (index / columns) * h, w, h};
}

// The share of the cell's pixels whose alpha is above 128, from 0 to 1; fainter paint counts as
// none. The cell must lie inside the picture and have an area, while a picture without pixels
// gives 0.
double coverage(const Rgba& p, const Cell& c) {
    if (p.pixels.empty()) return 0;
    size_t opaque = 0;
    for (uint32_t y = c.y; y < c.y + c.h; ++y) {
        for (uint32_t x = c.x; x < c.x + c.w; ++x) opaque += p.alpha(x, y) > 128;
    }
    return static_cast<double>(opaque) / (c.w * c.h);
}

// Copies the cell row by row, four bytes to a pixel, so that cells can be compared with ==. The
// colour bytes of fully transparent pixels count in such a comparison too.
std::vector<uint8_t> cellPixels(const Rgba& p, const Cell& c) {
    std::vector<uint8_t> out;
    if (p.pixels.empty()) return out;
    for (uint32_t y = c.y; y < c.y + c.h; ++y) {
        const uint8_t* row = &p.pixels[(y * p.width + c.x) * 4];
        out.insert(out.end(), row, row + c.w * 4);
    }
    return out;
}

// Cells 0..20 are the 21 tile faces, cell 21 the face-down tile; cells 22..26 are unused.
struct TileSheet {
    const char* name;
    int rows;
};

// GoogleTest finds this by its name and argument type and prints the file name for a failed
// parameter instead of the raw bytes of the struct.
void PrintTo(const TileSheet& s, std::ostream* os) { *os << s.name; }

class TileSheets : public testing::TestWithParam<TileSheet> {};

TEST_P(TileSheets, EveryTileCellIsDrawnAndUnusedCellsAreEmpty) {
    Rgba sheet = load(GetParam().name);
    // 27 cells are the three rows of nine that all four sheets share; the fourth row of the front
    // sheet has a test of its own.
    for (int cell = 0; cell < 27; ++cell) {
        double covered = coverage(sheet, cellOf(sheet, 9, GetParam().rows, cell));
        if (cell <= 21) {
            EXPECT_GT(covered, 0.8) << "tile cell " << cell << " is not a whole tile";
        } else {
            EXPECT_EQ(covered, 0.0) << "unused cell " << cell << " has paint";
        }
    }
}

TEST_P(TileSheets, NoTwoTileCellsLookAlike) {
    Rgba sheet = load(GetParam().name);
    std::vector<std::vector<uint8_t>> cells;
    for (int cell = 0; cell <= 21; ++cell) {
        cells.push_back(cellPixels(sheet, cellOf(sheet, 9, GetParam().rows, cell)));
        for (int other = 0; other < cell; ++other) {
            EXPECT_NE(cells[cell], cells[other]) << "cells " << other << " and " << cell;
        }
    }
}

// The row count sets the cell height, so a wrong one would shift the cells of every row after the
// first.
INSTANTIATE_TEST_SUITE_P(Faces, TileSheets,
                         testing::Values(TileSheet{"sparrow_front.png", 4},
                                         TileSheet{"sparrow_back.png", 3},
                                         TileSheet{"sparrow_leftback.png", 3},
                                         TileSheet{"sparrow_rightback.png", 3}));

TEST(Pictures, ShuffleFramesAndSideTilesAreDrawn) {
    Rgba front = load("sparrow_front.png");
    for (int frame = 0; frame < 7; ++frame) {
        // Cell 27 is the first of the fourth row, so the seven frames take cells 27 to 33, and
        // cell 34 after them has to be empty.
        EXPECT_GT(coverage(front, cellOf(front, 9, 4, 27 + frame)), 0.8) << frame;
    }
    EXPECT_EQ(coverage(front, cellOf(front, 9, 4, 34)), 0.0);
    for (const char* name : {"sparrowleft.png", "sparrowright.png"}) {
        Rgba side = load(name);
        for (int frame = 0; frame < 7; ++frame) {
            EXPECT_GT(coverage(side, cellOf(side, 7, 1, frame)), 0.8) << name << frame;
        }
    }
}

TEST(Pictures, EachOfTheNinetyFacesIsDrawnAndDistinct) {
    for (const char* name : {"face_normal.png", "bigface_icon.png"}) {
        Rgba sheet = load(name);
        std::vector<std::vector<uint8_t>> faces;
        // The grid has 8 * 12 = 96 cells; the last six, 90 to 95, hold no face and are not looked
        // at.
        for (int face = 0; face < 90; ++face) {
            Cell cell = cellOf(sheet, 8, 12, face);
            EXPECT_GT(coverage(sheet, cell), 0.7) << name << " face " << face;
            faces.push_back(cellPixels(sheet, cell));
            for (int other = 0; other < face; ++other) {
                EXPECT_NE(faces[face], faces[other]) << name << " faces " << other << ", " << face;
            }
        }
    }
}

TEST(Pictures, AnimationFramesAreDrawnAndChange) {
    struct Strip {
        const char* name;
        int columns, rows;
    };
    const Strip strips[] = {
        {"sice_icon_1.png", 9, 1},   {"sice_icon_2.png", 9, 1},  {"dsic_icon.png", 8, 1},
        {"peng_action.png", 8, 1},   {"gang_action.png", 8, 1},  {"ming_action.png", 8, 1},
        {"hu_action.png", 8, 1},     {"round_action.png", 5, 1}, {"loading_icon.png", 2, 6},
        {"heapcard_icon.png", 6, 1}, {"arrow_icon.png", 3, 1},   {"time_number.png", 10, 1},
    };
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.name);
        Rgba sheet = load(s.name);
        int frames = s.columns * s.rows;
        // Empty at first, so frame 0 has nothing to repeat. After that each frame is compared only
        // with the one before it, so equal frames further apart pass.
        std::vector<uint8_t> previous;
        for (int f = 0; f < frames; ++f) {
            Cell cell = cellOf(sheet, s.columns, s.rows, f);
            if (s.name == std::string("arrow_icon.png")) cell.w = 42;  // 21.3 points
            // The limit is low because a frame may fill just a small part of its cell; it only
            // rules out blank ones.
            EXPECT_GT(coverage(sheet, cell), 0.02) << "frame " << f << " is empty";
            std::vector<uint8_t> pixels = cellPixels(sheet, cell);
            EXPECT_NE(pixels, previous) << "frame " << f << " repeats the one before";
            previous = pixels;
        }
    }
}

TEST(Pictures, FullScreenBackgroundsHaveNoTransparentHoles) {
    for (const char* name : {"gamepartial-background.png", "startimage.png", "HelloWorld.png",
                             "register_back.png", "loading_back.png"}) {
        Rgba p = load(name);
        // Equal counts divide to exactly 1.0, so a single pixel with alpha of 128 or less fails
        // the picture.
        EXPECT_EQ(coverage(p, {0, 0, p.width, p.height}), 1.0) << name;
    }
}

// Pictures whose neighbours on screen leave them a fixed room (sizes in points).
TEST(Pictures, FitTheRoomTheirNeighboursLeave) {
    struct Case {
        const char* name;
        double maxWidth, maxHeight;
        const char* why;
    };
    // The limits fit together: a button 44 wide centred at W-45 starts at W-67, and a win picture
    // 52 wide from W-120 ends at W-68, one point before it. The piao items keep 5 of their 100
    // points as a gap.
    const Case cases[] = {
        {"zimo.png", 52, 50, "win column at W-120, buttons from W-67"},
        {"fangpao.png", 52, 50, "win column at W-120, buttons from W-67"},
        {"hu_icon.png", 52, 50, "win column at W-120, buttons from W-67"},
        {"leftover_icon.png", 44, 44, "centred at W-45 beside the win column"},
        {"playangin_icon.png", 44, 44, "centred at W-45 beside the win column"},
        {"bupiao_icon.png", 95, 60, "piao items stand 100 points apart"},
        {"piaoone_icon.png", 95, 60, "piao items stand 100 points apart"},
        {"piaotwo_icon.png", 95, 60, "piao items stand 100 points apart"},
        {"action_back.png", 60, 80, "holds the enlarged tile centred at (24, 37)"},
        {"smallface_back.png", 50, 50, "the turn ring of 50 points surrounds it"},
    };
    for (const Case& c : cases) {
        Rgba p = load(c.name);
        // The pictures have two pixels to a point, so a limit of 52 points allows 104 pixels.
        EXPECT_LE(p.width / 2.0, c.maxWidth) << c.name << ": " << c.why;
        EXPECT_LE(p.height / 2.0, c.maxHeight) << c.name << ": " << c.why;
    }
}

TEST(Pictures, KeepBackHintLeavesTheConfirmButtonClear) {
    // The hint is centred at x = 240, the confirm button's left edge is at 275.
    Rgba hint = load("koucard_notify.png");
    // The button's edge is 275 - 240 = 35 points right of the hint's centre, which is 70 pixels.
    uint32_t clearFrom = hint.width / 2 + 35 * 2;
    // With a narrower hint the unsigned subtraction below would wrap round to a huge width.
    ASSERT_LT(clearFrom, hint.width + 1);
    EXPECT_EQ(coverage(hint, {clearFrom, 0, hint.width - clearFrom, hint.height}), 0.0);
    // A blank picture would pass the check above, so the left half has to be painted.
    EXPECT_GT(coverage(hint, {0, 0, hint.width / 2, hint.height}), 0.5);
}

// The form screens put their title (size 20, whose line is 29 points high) 10 points below
// the top of "register_back.png"; the gold line that ends the title band lies below it.
TEST(Pictures, FormTitleBandEndsBelowTheTitle) {
    Rgba p = load("register_back.png");
    ASSERT_FALSE(p.pixels.empty());
    // This gives 39 points. With the margin of 2 below, the gold line has to start beyond 41
    // points, at pixel row 83 or lower.
    const double titleBottom = 10 + 20 * 1.45;
    const uint32_t x = p.width / 2;
    uint32_t line = 0;
    // Walks down the middle column of the upper half and stops at the first gold pixel. Row 0
    // doubles as the mark for nothing found.
    for (uint32_t y = 0; y < p.height / 2 && line == 0; ++y) {
        const uint8_t* rgb = &p.pixels[(y * p.width + x) * 4];
        // Gold is taken as strong red and green with little blue, which passes over white and grey
        // pixels.
        if (rgb[0] > 200 && rgb[1] > 150 && rgb[2] < 120) line = y;
    }
    ASSERT_GT(line, 0u) << "no gold line in the upper half";
    EXPECT_GT(line / 2.0, titleBottom + 2);
}

}  // namespace
}  // namespace tw::resources
