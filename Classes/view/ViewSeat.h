#pragma once

#include "Classes/view/SparrowUserType.h"

// The two seat numberings of the table screen. Both put the own chair at the bottom, the
// chair after it on the left and the chair before it on the right; they differ in which
// number means which side.
namespace ViewSeat {

// Tile views, numbered as the seat tile displays (SparrowUserType): left, own, right. Any
// chair that is not a neighbour gives the left seat.
SparrowUserType ofChair(int chair, int ownChair);
// Player panels and the hand result: 0 right, 1 own, 2 left.
int panelOfChair(int chair, int ownChair);

}  // namespace ViewSeat
