#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

#include "Classes/table/HandDeal.h"
#include "Classes/table/LocalGameServer.h"
#include "engine/core/Scheduler.h"

// The deal of a seed: a whole wall, the same for the same seed on every run and every
// machine (players recompute it to check a deal), and a table told it plays from it.

namespace {

// A seed whose last eight bytes hold n, big-endian; the rest 0.
HandSeed seedOf(std::uint64_t n) {
    HandSeed seed;
    for (int i = 0; i < 8; ++i) seed.bytes[31 - i] = static_cast<std::uint8_t>(n >> (8 * i));
    return seed;
}

std::map<BYTE, int> countKinds(const BYTE (&cbWall)[MAX_REPERTORY]) {
    std::map<BYTE, int> counts;
    for (BYTE cbCard : cbWall) counts[cbCard]++;
    return counts;
}

}  // namespace

TEST(HandDeal, EverySeedGivesAWholeWallAndTheSameSeedTheSameDeal) {
    const std::uint64_t seeds[] = {0, 1, 2, 0x8000000000000000ULL, ~0ULL};
    for (std::uint64_t n : seeds) {
        SCOPED_TRACE(n);
        const HandSeed seed = seedOf(n);
        const HandDeal deal = dealForSeed(seed, INVALID_CHAIR);
        const auto counts = countKinds(deal.cbWallCard);
        EXPECT_EQ(counts.size(), 21u);
        for (const auto& [cbCard, nCount] : counts) EXPECT_EQ(nCount, 4) << int(cbCard);
        EXPECT_LT(deal.wBankerUser, GAME_PLAYER);
        EXPECT_EQ(deal.seed, seed);
        const HandDeal again = dealForSeed(seed, INVALID_CHAIR);
        EXPECT_EQ(std::memcmp(deal.cbWallCard, again.cbWallCard, MAX_REPERTORY), 0);
        EXPECT_EQ(again.wBankerUser, deal.wBankerUser);
        EXPECT_EQ(dealForSeed(seed, 2).wBankerUser, 2);
    }
    EXPECT_NE(std::memcmp(dealForSeed(seedOf(1), 0).cbWallCard,
                          dealForSeed(seedOf(2), 0).cbWallCard, MAX_REPERTORY),
              0);
}

// The procedure is published, so its output for a seed is fixed for good: the documented
// seed 00 01 … 1f, its wall's first twelve entries (the dealing order's last) and banker,
// worked out apart from this code.
TEST(HandDeal, TheDealOfASeedNeverChanges) {
    HandSeed seed;
    for (std::size_t i = 0; i < seed.bytes.size(); ++i) seed.bytes[i] = static_cast<BYTE>(i);
    const HandDeal deal = dealForSeed(seed, INVALID_CHAIR);
    const std::array<BYTE, 12> cbExpected = {0x23, 0x26, 0x23, 0x18, 0x28, 0x19,
                                             0x12, 0x37, 0x28, 0x36, 0x15, 0x11};
    EXPECT_EQ(std::memcmp(deal.cbWallCard, cbExpected.data(), cbExpected.size()), 0);
    EXPECT_EQ(deal.wBankerUser, 1);
}

// A table started on a deal gives every chair its 13 tiles from the end of that wall and
// the banker its 14th, whatever the table played before.
TEST(HandDeal, ATableStartedOnADealPlaysThatWall) {
    tw::Scheduler scheduler;
    auto server = tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer(scheduler));
    server->OnEventGameStart();
    const HandDeal deal = dealForSeed(seedOf(77), 1);
    server->startHand(deal);
    EXPECT_EQ(server->getBankerUser(), 1);
    EXPECT_EQ(server->getCurrentUser(), 1);
    EXPECT_EQ(server->getLeftCardCount(), MAX_REPERTORY - 3 * HAND_CARD_COUNT - 1);
    LocalGameLogic gameLogic;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        BYTE cbExpected[MAX_INDEX] = {};
        const BYTE cbEnd = static_cast<BYTE>(MAX_REPERTORY - HAND_CARD_COUNT * wChairID);
        gameLogic.switchToCardIndex(&deal.cbWallCard[cbEnd - HAND_CARD_COUNT], HAND_CARD_COUNT,
                                    cbExpected);
        if (wChairID == 1) cbExpected[gameLogic.switchToCardIndex(server->getSendCardData())]++;
        EXPECT_EQ(std::memcmp(server->getCardIndex(wChairID), cbExpected, MAX_INDEX), 0)
            << "chair " << wChairID;
    }
    EXPECT_EQ(server->getSendCardData(), deal.cbWallCard[MAX_REPERTORY - 3 * HAND_CARD_COUNT - 1]);
}
