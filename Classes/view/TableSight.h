#pragma once

#include <cstdint>

#include "Classes/view/TileKinds.h"

class SparrowCardControl;

// What the own chair knows of the table, counted per tile kind: its concealed tiles, its own
// melds, and every tile it has seen face up (its hand and melds, all discards, all exposed
// melds and opened hands). It is read from the chair's own view of the table, never from a
// server's full state, so nothing derived from it can reveal an opponent's hidden tile.
struct TableSight {
    TileKinds::Counts concealed{};
    TileKinds::Counts ownMelds{};
    int meldCount = 0;
    TileKinds::Counts seen{};

    // Reads the three seat displays: the own standing and opened hand (the triplets it keeps
    // back stand face down there, so `keptBack` names them), and every seat's discards,
    // melds and opened hand. The side seats' standing hands are never read.
    static TableSight ofDisplays(SparrowCardControl* own, SparrowCardControl* left,
                                 SparrowCardControl* right, const std::uint8_t* keptBack,
                                 int keptBackCount);
};
