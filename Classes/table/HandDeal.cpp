#include "Classes/table/HandDeal.h"

#include <random>

namespace {

void fillDeck(BYTE (&cbDeck)[MAX_REPERTORY]) {
    BYTE cbCount = 0;
    auto addKinds = [&](BYTE cbFirst, BYTE cbLast) {
        for (BYTE cbCard = cbFirst; cbCard <= cbLast; ++cbCard) {
            for (int i = 0; i < 4; ++i) cbDeck[cbCount++] = cbCard;
        }
    };
    addKinds(0x11, 0x19);
    addKinds(0x21, 0x29);
    addKinds(0x35, 0x37);
}

}  // namespace

HandDeal dealForSeed(std::uint64_t seed, WORD wBankerUser) {
    HandDeal deal;
    deal.seed = seed;
    BYTE cbDeck[MAX_REPERTORY];
    fillDeck(cbDeck);
    std::mt19937_64 engine(seed);
    auto next32 = [&engine] { return static_cast<std::uint32_t>(engine() >> 32); };
    for (unsigned i = 0; i < MAX_REPERTORY; ++i) {
        const unsigned nRemaining = MAX_REPERTORY - i;
        const unsigned nPosition = next32() % nRemaining;
        deal.cbWallCard[i] = cbDeck[nPosition];
        cbDeck[nPosition] = cbDeck[nRemaining - 1];
    }
    deal.wBankerUser =
        wBankerUser < GAME_PLAYER ? wBankerUser : static_cast<WORD>(next32() % GAME_PLAYER);
    return deal;
}
