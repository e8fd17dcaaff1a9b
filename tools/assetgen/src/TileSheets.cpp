// The tile picture sheets: nine columns of faces (dots, bamboo, dragons and the face-down
// tile), and the side seats' standing tiles, in the cell order the tile sprite cuts.
#include <cstdint>

#include "Canvas.h"
#include "Output.h"
#include "TileArt.h"

namespace assetgen {

namespace {

// Row 0 the dots, row 1 the bamboo, row 2 the dragons and then the face-down tile.
uint8_t tileOfCell(int row, int column) {
    if (row == 0) return static_cast<uint8_t>(0x21 + column);
    if (row == 1) return static_cast<uint8_t>(0x11 + column);
    if (column < 3) return static_cast<uint8_t>(0x35 + column);
    return column == 3 ? kFaceDownTile : 0;
}

void makeFaceSheet(const Output& out, const char* name, TileView view, bool withShuffleRow) {
    CellSize c = cellSize(view);
    int rows = withShuffleRow ? 4 : 3;
    Canvas canvas(9 * c.width, rows * c.height);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 9; ++column) {
            uint8_t tile = tileOfCell(row, column);
            if (tile != 0) drawTile(canvas.cr(), column * c.width, row * c.height, view, tile);
        }
    }
    if (withShuffleRow) {
        for (int step = 0; step < 7; ++step) {
            drawShuffleFrame(canvas.cr(), step * c.width, 3 * c.height, step);
        }
    }
    canvas.save(out.path(name));
}

void makeSideStandingSheet(const Output& out, const char* name, bool faceOnLeft) {
    Canvas canvas(7 * kSideStandingCell.width, kSideStandingCell.height);
    for (int step = 0; step < 7; ++step) {
        drawSideStandingTile(canvas.cr(), step * kSideStandingCell.width, 0, faceOnLeft, step);
    }
    canvas.save(out.path(name));
}

}  // namespace

void makeTileSheets(const Output& out) {
    makeFaceSheet(out, "sparrow_front.png", TileView::Front, true);
    makeFaceSheet(out, "sparrow_back.png", TileView::Lying, false);
    makeFaceSheet(out, "sparrow_leftback.png", TileView::LeftLying, false);
    makeFaceSheet(out, "sparrow_rightback.png", TileView::RightLying, false);
    // Each side seat's tiles face their owner at the screen edge and show the table their
    // backs; only the inner part of the picture is on screen (x = W - 15 and x = -20).
    makeSideStandingSheet(out, "sparrowright.png", false);
    makeSideStandingSheet(out, "sparrowleft.png", true);
}

}  // namespace assetgen
