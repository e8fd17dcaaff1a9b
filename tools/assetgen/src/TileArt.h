#pragma once

#include <cairo.h>

#include <cstdint>

namespace assetgen {

// How a tile picture is seen on the table; each view has its own cell size in points.
enum class TileView {
    Front,       // own standing tile, seen from the front: 30 x 45
    Lying,       // lying face up at the bottom seat: 22 x 32
    LeftLying,   // lying face up at the left seat, face turned to read from the left: 30 x 22
    RightLying,  // lying face up at the right seat: 30 x 22
};

struct CellSize {
    double width, height;
};
CellSize cellSize(TileView view);

// The tile byte shown face down (a kept-back triplet); drawn as a tile back.
constexpr uint8_t kFaceDownTile = 0x38;

// Draws one whole tile of `tile` (0x11..0x19 bamboo, 0x21..0x29 dots, 0x35..0x37 the
// dragons, 0x38 face down; 0 draws a blank face) with its cell's top-left corner at (x, y).
void drawTile(cairo_t* cr, double x, double y, TileView view, uint8_t tile);

// The face without body in a box of w x h points at the current origin, upright. `bold`
// draws thicker, darker bamboo sticks for faces only a few points wide (the side seats).
void drawTileFaceContent(cairo_t* cr, uint8_t tile, double w, double h, bool bold = false);

// A frame of the shuffle animation: step 0 a blank standing face, step 6 the tile back.
void drawShuffleFrame(cairo_t* cr, double x, double y, int step);

// A frame of a side seat's standing tile seen from the side (36 x 37): its ivory face layer
// looks towards the seat's owner and its green back towards the table centre, so the table
// sees the back. `faceOnLeft` puts the face layer on the picture's left. Step 0 is the
// resting picture; later steps turn more of the face into view.
void drawSideStandingTile(cairo_t* cr, double x, double y, bool faceOnLeft, int step);
constexpr CellSize kSideStandingCell = {36, 37};

}  // namespace assetgen
