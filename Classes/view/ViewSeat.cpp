#include "Classes/view/ViewSeat.h"

namespace ViewSeat {

int ofChair(int chair, int ownChair) {
    switch (chair - ownChair) {
        case 0:
            return kOwn;
        case 1:
        case -2:
            return kLeft;
        case 2:
        case -1:
            return kRight;
        default:
            return kLeft;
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
