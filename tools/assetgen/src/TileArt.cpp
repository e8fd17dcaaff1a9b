// Tile bodies: an ivory face on a green back, with the tile's thickness showing along the
// edge nearest the viewer, for each way a tile is seen on the table.
#include "TileArt.h"

#include <algorithm>
#include <cmath>

#include "Paint.h"

namespace assetgen {

namespace {

using namespace palette;

constexpr double kFrontDepth = 5.5;
constexpr double kLyingDepth = 4.5;

// A tile's body in its upright frame: the green back as the base, the ivory face above the
// thickness band, and a fine edge line so tiles side by side stay apart.
void drawBody(cairo_t* cr, double w, double h, double depth, double radius) {
    roundedRect(cr, 0.4, 0.4, w - 0.8, h - 0.8, radius);
    fillVertical(cr, 0, h, tileGreen.lighter(0.1), tileGreenDark);
    roundedRect(cr, 0.4, 0.4, w - 0.8, h - depth - 0.4 + 1.5, radius);
    setColor(cr, ivoryShade.darker(0.08));
    cairo_fill(cr);
    roundedRect(cr, 0.4, 0.4, w - 0.8, h - depth - 0.4, radius);
    fillVertical(cr, 0, h - depth, ivory.lighter(0.4), ivoryShade);
    strokeRounded(cr, 0.4, 0.4, w - 0.8, h - 0.8, radius, ivoryEdge.darker(0.35), 0.7);
}

// The tile lying face down: the green back fills the top, ivory shows along the near edge.
void drawBackBody(cairo_t* cr, double w, double h, double depth, double radius) {
    roundedRect(cr, 0.4, 0.4, w - 0.8, h - 0.8, radius);
    fillVertical(cr, 0, h, ivory, ivoryShade.darker(0.1));
    roundedRect(cr, 0.4, 0.4, w - 0.8, h - depth - 0.4, radius);
    fillVertical(cr, 0, h - depth, teal.lighter(0.15), tileGreenDark);
    strokeRounded(cr, 2.2, 2.2, w - 4.4, h - depth - 3.8, radius * 0.6, {1, 1, 1, 0.28}, 0.6);
    strokeRounded(cr, 0.4, 0.4, w - 0.8, h - 0.8, radius, tileGreenDark.darker(0.3), 0.7);
}

// Draws an upright tile; `angle` turns the face for the side seats, `clearBelow` keeps the
// bottom of the face free where the next row of discards overlaps it.
void drawUpright(cairo_t* cr, double w, double h, double depth, double radius, uint8_t tile,
                 double angle, double clearBelow = 0) {
    if (tile == kFaceDownTile) {
        drawBackBody(cr, w, h, depth, radius);
        return;
    }
    drawBody(cr, w, h, depth, radius);
    // Side-seat faces are turned and only 17.5 points across: a thinner margin and bold
    // sticks keep them readable.
    const bool side = angle != 0;
    double inset = side ? 1.5 : std::max(2.5, w * 0.1);
    double faceTall = h - depth - clearBelow;
    double faceW = side ? faceTall - 2 * inset : w - 2 * inset;
    double faceH = side ? w - 2 * inset : faceTall - 2 * inset;
    cairo_save(cr);
    // The face content is turned so it reads from the seat the tile belongs to.
    cairo_translate(cr, w / 2, faceTall / 2);
    cairo_rotate(cr, angle);
    cairo_translate(cr, -faceW / 2, -faceH / 2);
    drawTileFaceContent(cr, tile, faceW, faceH, side);
    cairo_restore(cr);
}

}  // namespace

CellSize cellSize(TileView view) {
    switch (view) {
        case TileView::Front:
            return {30, 45};
        case TileView::Lying:
            return {22, 32};
        case TileView::LeftLying:
        case TileView::RightLying:
            return {30, 22};
    }
    return {0, 0};
}

void drawTile(cairo_t* cr, double x, double y, TileView view, uint8_t tile) {
    CellSize c = cellSize(view);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    switch (view) {
        case TileView::Front:
            drawUpright(cr, c.width, c.height, kFrontDepth, 3, tile, 0);
            break;
        case TileView::Lying:
            drawUpright(cr, c.width, c.height, kLyingDepth, 2.5, tile, 0, 1.5);
            break;
        case TileView::LeftLying:
            drawUpright(cr, c.width, c.height, kLyingDepth, 2.5, tile, M_PI / 2);
            break;
        case TileView::RightLying:
            drawUpright(cr, c.width, c.height, kLyingDepth, 2.5, tile, -M_PI / 2);
            break;
    }
    cairo_restore(cr);
}

void drawShuffleFrame(cairo_t* cr, double x, double y, int step) {
    CellSize c = cellSize(TileView::Front);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (step >= 6) {
        drawBackBody(cr, c.width, c.height, kFrontDepth, 3);
    } else {
        // The tile tips away from the player: its face gets shorter, its back shows above.
        double t = step / 6.0;
        double faceH = (c.height - kFrontDepth) * (1 - t);
        drawBackBody(cr, c.width, c.height, kFrontDepth, 3);
        double top = c.height - kFrontDepth - faceH;
        roundedRect(cr, 0.4, top + 0.4, c.width - 0.8, faceH, 3 * (1 - t) + 0.5);
        fillVertical(cr, top, top + faceH, ivory.lighter(0.4), ivoryShade);
        strokeRounded(cr, 0.4, top + 0.4, c.width - 0.8, faceH, 3 * (1 - t) + 0.5,
                      ivoryEdge.darker(0.3), 0.7);
    }
    cairo_restore(cr);
}

void drawSideStandingTile(cairo_t* cr, double x, double y, bool faceOnLeft, int step) {
    const double w = kSideStandingCell.width, h = kSideStandingCell.height;
    double edge = 8 + step * 3.5;  // the face layer widens as the tile turns
    cairo_save(cr);
    cairo_translate(cr, x, y);
    if (!faceOnLeft) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    fillVertical(cr, 0, h, teal.lighter(0.2), tileGreenDark);
    roundedRect(cr, 0.5, 0.5, edge, h - 1, 3);
    fillVertical(cr, 0, h, ivory.lighter(0.3), ivoryShade.darker(0.05));
    cairo_rectangle(cr, edge - 0.2, 1, 1.6, h - 2);
    setColor(cr, ivoryEdge);
    cairo_fill(cr);
    // The top of the tile catches the light; it is what shows between stacked tiles.
    roundedRect(cr, edge + 1.5, 2, w - edge - 3.5, 5, 2);
    setColor(cr, {1, 1, 1, 0.25});
    cairo_fill(cr);
    strokeRounded(cr, 0.5, 0.5, w - 1, h - 1, 3, tileGreenDark.darker(0.4), 0.8);
    cairo_restore(cr);
}

}  // namespace assetgen
