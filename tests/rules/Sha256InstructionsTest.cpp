#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Classes/rules/Sha256.h"
#include "Classes/rules/Sha256Instructions.h"

namespace {

// Every length from empty to five blocks crosses each padding case: the length field in the
// last block or in a block of its own, whole blocks with and without a tail.
TEST(Sha256InstructionsTest, AgreesWithThePortableHashAtEveryLength) {
    if (!tw::sha256InstructionsAvailable()) {
        GTEST_SKIP() << "this processor has no SHA extensions; the portable hash is used";
    }
    std::mt19937 random(5);
    for (std::size_t nLength = 0; nLength <= 320; ++nLength) {
        std::vector<std::uint8_t> message(nLength);
        for (auto& byte : message) byte = static_cast<std::uint8_t>(random());
        std::uint8_t expected[crypto_hash_sha256_BYTES];
        crypto_hash_sha256(expected, message.data(), message.size());
        std::uint8_t actual[32] = {};
        ASSERT_TRUE(tw::sha256WithInstructions(message, actual));
        ASSERT_EQ(tw::toHex(actual), tw::toHex(expected)) << "length " << nLength;
    }
}

}  // namespace
