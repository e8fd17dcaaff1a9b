#pragma once

#include "Classes/rules/RuleConstants.h"
#include "Classes/rules/RuleTypes.h"

// How far a concealed hand is from winning, for the strong computer player: the number of
// tiles it must still exchange to be ready (0: ready, -1: complete), counting melds, partial
// melds (a pair or two tiles of a sequence) and the pair, or seven pairs when no meld is
// exposed. Each group's best splits are searched once per thread and kept, so a question costs
// a few look-ups; the discard choice asks it a few hundred times per turn.
class TileEfficiency {
  public:
    static int distance(const BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount);

    // How many of the unseen tiles (cbUnseen per kind) make the hand closer to winning than
    // nDistance: the tiles that improve it after a discard.
    static int improvingTiles(BYTE cbCardIndex[MAX_INDEX], BYTE cbWeaveCount, int nDistance,
                              const BYTE cbUnseen[MAX_INDEX]);
};
