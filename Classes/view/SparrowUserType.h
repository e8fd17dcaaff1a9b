#pragma once

// The view seats of the table screen, which number the seat tile displays and every tile
// view (ViewSeat::ofChair): the own player sits at the bottom.
enum SparrowUserType {
    SPARROW_USER_LEFT = 0,
    SPARROW_USER_OWN = 1,
    SPARROW_USER_RIGHT = 2,
};
