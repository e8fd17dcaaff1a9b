/*
 * Checks that a seed fixes the sequence of the process-wide generator, and that useStrongRandom
 * ends this.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint32_t> draw(int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(tw::random32());
    return out;
}

TEST(Random, SeedRepeatsTheSequenceAndStrongSourceDoesNot) {
    tw::seedRandom(7);
    auto first = draw(16);
    tw::seedRandom(7);
    EXPECT_EQ(draw(16), first);
    tw::seedRandom(8);
    EXPECT_NE(draw(16), first);
    tw::useStrongRandom();
    EXPECT_FALSE(tw::isRandomSeeded());
    // Sixteen 32-bit numbers are 512 bits, so two equal draws by chance are practically
    // impossible.
    EXPECT_NE(draw(16), draw(16));
    EXPECT_EQ(tw::randomBelow(0), 0u);
    for (int i = 0; i < 100; ++i) EXPECT_LT(tw::randomBelow(3), 3u);
}

}  // namespace
