// The whole-hand checks read 16 counts at a time, and their word-at-a-time twins, against
// plain loops over the 42 counts: on boundary cases of each range of kinds and on random
// counts, small ones as hands hold and any byte values.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "Classes/rules/HandLanes.h"

namespace {

using Counts = std::array<BYTE, MAX_INDEX>;

bool isDealtKind(int i) { return (i >= 9 && i < 27) || (i >= 31 && i < 34); }

bool referenceOnlyDealt(const Counts& counts) {
    for (int i = 0; i < MAX_INDEX; ++i) {
        if (counts[i] > (isDealtKind(i) ? 4 : 0)) return false;
    }
    return true;
}

std::uint64_t referenceOffPairs(const Counts& counts) {
    std::uint64_t uKinds = 0;
    for (int i = 0; i < MAX_INDEX; ++i) {
        if (counts[i] != 0 && counts[i] != 2 && counts[i] != 4) uKinds |= std::uint64_t{1} << i;
    }
    return uKinds;
}

std::uint32_t referenceKey(const Counts& counts, int nFirst) {
    std::uint32_t key = 0, power = 1;
    for (int v = 0; v < 9; ++v, power *= 5) key += counts[nFirst + v] * power;
    return key;
}

int referenceTotal(const Counts& counts) {
    int nTotal = 0;
    for (BYTE cbCount : counts) nTotal += cbCount;
    return nTotal;
}

// Both versions of every check give the reference answer.
void expectReferenceAnswers(const Counts& counts) {
    const BYTE* cb = counts.data();
    const bool bDealt = referenceOnlyDealt(counts);
    EXPECT_EQ(hand_lanes::onlyDealtKinds(cb), bDealt);
    EXPECT_EQ(hand_lanes::portable::onlyDealtKinds(cb), bDealt);
    const std::uint64_t uOff = referenceOffPairs(counts);
    EXPECT_EQ(hand_lanes::offPairKinds(cb), uOff);
    EXPECT_EQ(hand_lanes::portable::offPairKinds(cb), uOff);
    EXPECT_EQ(hand_lanes::allPairCounts(cb), uOff == 0);
    bool bEven = true;
    for (BYTE cbCount : counts) bEven &= cbCount % 2 == 0;
    EXPECT_EQ(hand_lanes::allEvenCounts(cb), bEven);
    EXPECT_EQ(hand_lanes::portable::allEvenCounts(cb), bEven);
    EXPECT_EQ(hand_lanes::portable::allPairCounts(cb), uOff == 0);
    EXPECT_EQ(hand_lanes::tileCount(cb), referenceTotal(counts));
    EXPECT_EQ(hand_lanes::portable::tileCount(cb), referenceTotal(counts));
    const hand_lanes::SuitKeys keys = hand_lanes::suitKeys(cb);
    const hand_lanes::SuitKeys portableKeys = hand_lanes::portable::suitKeys(cb);
    EXPECT_EQ(keys.uFirst, referenceKey(counts, 9));
    EXPECT_EQ(keys.uSecond, referenceKey(counts, 18));
    EXPECT_EQ(portableKeys.uFirst, referenceKey(counts, 9));
    EXPECT_EQ(portableKeys.uSecond, referenceKey(counts, 18));
}

// One count set on an empty hand, at every index and with the values each range tells apart:
// 1 at an undealt kind, 4 and 5 at a dealt one, and counts past the signed byte range.
TEST(HandLanes, EachIndexAndBoundaryCount) {
    for (int i = 0; i < MAX_INDEX; ++i) {
        for (BYTE cbCount : {1, 2, 3, 4, 5, 6, 14, 127, 128, 255}) {
            Counts counts{};
            counts[i] = cbCount;
            SCOPED_TRACE(testing::Message() << "count " << int(cbCount) << " at " << i);
            expectReferenceAnswers(counts);
        }
    }
}

// A full dealt hand with every dealt kind at 4, then each count pushed past its limit.
TEST(HandLanes, FullHandWithOneCountOverItsLimit) {
    Counts full{};
    for (int i = 0; i < MAX_INDEX; ++i) full[i] = isDealtKind(i) ? 4 : 0;
    ASSERT_TRUE(hand_lanes::onlyDealtKinds(full.data()));
    for (int i = 0; i < MAX_INDEX; ++i) {
        Counts counts = full;
        ++counts[i];
        SCOPED_TRACE(testing::Message() << "index " << i);
        EXPECT_FALSE(hand_lanes::onlyDealtKinds(counts.data()));
        expectReferenceAnswers(counts);
    }
}

TEST(HandLanes, RandomCountsAgreeWithTheLoops) {
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> small(0, 5), any(0, 255), index(0, MAX_INDEX - 1);
    for (int n = 0; n < 20000; ++n) {
        Counts counts{};
        // Mostly dealt kinds with small counts, sometimes any kind, sometimes any byte value.
        for (int i = 0; i < MAX_INDEX; ++i) {
            if (isDealtKind(i)) counts[i] = static_cast<BYTE>(small(random) % 5);
        }
        if (n % 3 == 0) counts[index(random)] = static_cast<BYTE>(small(random));
        if (n % 7 == 0) counts[index(random)] = static_cast<BYTE>(any(random));
        if (n % 11 == 0) {
            for (BYTE& cbCount : counts) cbCount = static_cast<BYTE>(any(random));
        }
        SCOPED_TRACE(testing::Message() << "case " << n);
        expectReferenceAnswers(counts);
        if (HasFailure()) return;
    }
}

}  // namespace
