#pragma once

// The three seat tile displays numbered by view seat: the own player sits at the bottom.
enum SparrowUserType {
    SPARROW_USER_LEFT = 0,
    SPARROW_USER_OWN = 1,
    SPARROW_USER_RIGHT = 2,
};
