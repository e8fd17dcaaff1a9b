#pragma once

// The two seat numberings of the table screen. Both put the own chair at the bottom, the
// chair after it on the left and the chair before it on the right; they differ in which
// number means which side.
namespace ViewSeat {

constexpr int kLeft = 0;
constexpr int kOwn = 1;
constexpr int kRight = 2;

// Tile views: 0 left, 1 own, 2 right. Any chair that is not a neighbour gives 0.
int ofChair(int chair, int ownChair);
// Player panels and the hand result: 0 right, 1 own, 2 left.
int panelOfChair(int chair, int ownChair);

}  // namespace ViewSeat
