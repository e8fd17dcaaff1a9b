/*
 * Builds a hand's deal from its seed, so equal arguments give the same wall and banker.
 */
#include "Classes/table/HandDeal.h"

#include "Classes/rules/FairShuffle.h"

HandDeal dealForSeed(const HandSeed& seed, WORD wBankerUser) {
    HandDeal deal;
    deal.seed = seed;
    const DealingOrder order = dealingOrder(seed);
    // Reversed because the wall is drawn from its end: order[0] lands in the last slot and is
    // drawn first.
    for (BYTE i = 0; i < MAX_REPERTORY; ++i) deal.cbWallCard[MAX_REPERTORY - 1 - i] = order[i];
    // Any chair out of range, not just INVALID_CHAIR, leaves the choice to the seed.
    deal.wBankerUser = wBankerUser < GAME_PLAYER ? wBankerUser : dealingBanker(seed);
    return deal;
}
