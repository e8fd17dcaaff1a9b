/*
 * Maps a chair to a side of the screen from its distance to the own chair, treating three chairs
 * as a ring.
 */
#include "Classes/view/ViewSeat.h"

namespace ViewSeat {

SparrowUserType ofChair(int chair, int ownChair) {
    switch (chair - ownChair) {
        case 0:
            return SPARROW_USER_OWN;
        // Going round the ring, -2 equals 1: with own chair 2, chair 0 comes next and sits on the
        // left.
        case 1:
        case -2:
            return SPARROW_USER_LEFT;
        case 2:
        case -1:
            return SPARROW_USER_RIGHT;
        default:
            return SPARROW_USER_LEFT;
    }
}

int panelOfChair(int chair, int ownChair) {
    switch (chair - ownChair) {
        case 0:
            return 1;
        case 1:
        case -2:
            return 2;
        default:
            return 0;
    }
}

}  // namespace ViewSeat
