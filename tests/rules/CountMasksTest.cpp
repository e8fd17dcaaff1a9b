#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Classes/rules/CountMasks.h"

namespace {

struct CountsCase {
    const char* name;
    std::vector<std::pair<int, BYTE>> counts;  // index, count; every other count 0
    std::uint64_t uNonZero;
    std::uint64_t uHoldingOne;
};

// Both ends of every word, the last two counts (read only by the overlapping word) and byte
// values with the high bit set, which a carry between bytes would get wrong.
TEST(CountMasksTest, MasksOfEveryPlaceAndByteValue) {
    const CountsCase cases[] = {
        {"nothing", {}, 0, 0},
        {"the first and the last kind", {{0, 1}, {41, 1}}, 1ull | 1ull << 41, 1ull | 1ull << 41},
        {"word edges",
         {{7, 2}, {8, 1}, {39, 1}, {40, 3}},
         1ull << 7 | 1ull << 8 | 1ull << 39 | 1ull << 40,
         1ull << 8 | 1ull << 39},
        {"high byte values",
         {{5, 0x80}, {6, 0xFF}, {20, 0x81}},
         1ull << 5 | 1ull << 6 | 1ull << 20,
         0},
        {"ones beside other counts",
         {{9, 1}, {10, 4}, {11, 1}, {33, 1}},
         1ull << 9 | 1ull << 10 | 1ull << 11 | 1ull << 33,
         1ull << 9 | 1ull << 11 | 1ull << 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE cbCount[MAX_INDEX] = {};
        for (const auto& [nIndex, cbValue] : c.counts) cbCount[nIndex] = cbValue;
        EXPECT_EQ(count_masks::nonZeroKinds(cbCount), c.uNonZero);
        EXPECT_EQ(count_masks::kindsHolding(cbCount, 1), c.uHoldingOne);
    }
}

TEST(CountMasksTest, KindsHoldingAnyCountAgreeWithTheCounts) {
    BYTE cbCount[MAX_INDEX];
    for (int i = 0; i < MAX_INDEX; ++i) cbCount[i] = static_cast<BYTE>(i % 6);
    for (BYTE cbWanted = 0; cbWanted < 6; ++cbWanted) {
        std::uint64_t uExpected = 0;
        for (int i = 0; i < MAX_INDEX; ++i) uExpected |= std::uint64_t{cbCount[i] == cbWanted} << i;
        EXPECT_EQ(count_masks::kindsHolding(cbCount, cbWanted), uExpected) << int(cbWanted);
    }
}

}  // namespace
