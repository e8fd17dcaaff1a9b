/*
 * Checks that a hand's tile order and its published commitment follow from a 32-byte seed alone,
 * or from the seed with the table and hand number. The hash and the seed's text form are tested
 * first, since the later vectors rest on them. Fixed vectors then pin the exact results, random
 * seeds show that every order is a full deck, and the last test pins where the deal and the draws
 * read from that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "Classes/rules/FairShuffle.h"
#include "Classes/rules/HandSeed.h"
#include "Classes/rules/Sha256.h"
#include "engine/core/Random.h"

namespace {

// Writes the order as two-digit hex tiles, so that a mismatch can be read and orders can be kept
// in a set.
std::string orderText(const DealingOrder& order) {
    std::string text;
    for (BYTE tile : order) {
        if (!text.empty()) text += ' ';
        text += tw::toHex(std::span<const std::uint8_t>(&tile, 1));
    }
    return text;
}

// Bytes 00 to 1f in order: a fixed seed in which a swapped or skipped byte would show.
HandSeed countingSeed() {
    HandSeed seed;
    for (std::size_t i = 0; i < seed.bytes.size(); ++i) seed.bytes[i] = static_cast<BYTE>(i);
    return seed;
}

TEST(Sha256Test, KnownDigests) {
    const struct {
        std::string message;
        std::string digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.message.data());
        EXPECT_EQ(tw::toHex(tw::sha256({bytes, c.message.size()})), c.digest) << c.message;
    }
}

TEST(HandSeedTest, HexRoundTripAndRejects) {
    const HandSeed seed = countingSeed();
    EXPECT_EQ(seed.hex(), "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    EXPECT_EQ(HandSeed::fromHex(seed.hex()), seed);
    EXPECT_EQ(HandSeed::fromHex("000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"),
              seed);
    // In turn: empty, too short, a digit that is not hex, 63 digits, and 33 bytes. A seed is
    // exactly 64 hex digits, in either case.
    for (const char* bad :
         {"", "00", "0g0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
          "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1",
          "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f00"}) {
        EXPECT_FALSE(HandSeed::fromHex(bad)) << bad;
    }
}

// The vectors of the written procedure, worked out independently of this code.
TEST(FairShuffleTest, TheDocumentedVectors) {
    const HandSeed seed = countingSeed();
    EXPECT_EQ(orderText(dealingOrder(seed)),
              "17 12 29 36 37 17 13 37 14 28 16 27 35 22 25 24 29 14 36 13 18 37 14 27 14 18 12 "
              "21 19 29 27 26 23 29 25 36 21 12 24 27 17 19 23 22 19 18 21 11 26 35 17 21 15 22 "
              "13 22 24 28 26 15 11 35 16 16 13 35 11 25 25 15 16 24 11 15 36 28 37 12 19 28 18 "
              "23 26 23");
    EXPECT_EQ(tw::toHex(handCommitment(seed, 7, 12)),
              "4b954f781f24a2037bb02a37c2395dc8616243b55979d880689d1a34bc7fa450");
}

TEST(FairShuffleTest, EverySeedDealsTheWholeDeckAndOnlyItsSeedRepeatsIt) {
    // Fixes the generator so that a failing seed comes up again on the next run.
    tw::seedRandom(19);
    std::set<std::string> orders;
    for (int n = 0; n < 200; ++n) {
        const HandSeed seed = HandSeed::fresh();
        const DealingOrder order = dealingOrder(seed);
        std::map<BYTE, int> kinds;
        for (BYTE tile : order) kinds[tile]++;
        // 21 kinds with four copies each account for all 84 tiles, so no tile is lost or doubled
        // by the shuffle.
        ASSERT_EQ(kinds.size(), 21u);
        for (const auto& [tile, count] : kinds) ASSERT_EQ(count, 4) << int(tile);
        EXPECT_EQ(dealingOrder(seed), order);
        orders.insert(orderText(order));
    }
    EXPECT_EQ(orders.size(), 200u);
}

// Changing any one byte of the seed, the table or the hand number changes the commitment.
TEST(FairShuffleTest, TheCommitmentBindsSeedTableAndHand) {
    const HandSeed seed = countingSeed();
    HandSeed other = seed;
    // Flips the lowest bit of the last byte, 1f to 1e, the smallest change a seed can have.
    other.bytes[31] ^= 1;
    const auto base = handCommitment(seed, 7, 12);
    EXPECT_NE(handCommitment(other, 7, 12), base);
    EXPECT_NE(handCommitment(seed, 8, 12), base);
    EXPECT_NE(handCommitment(seed, 7, 13), base);
    EXPECT_EQ(handCommitment(seed, 7, 12), base);
}

TEST(FairShuffleTest, PositionsOfTheDealAndTheDraws) {
    EXPECT_EQ(dealPosition(0), 0);
    // Hands take 13 places each, so the third one starts at 2 × 13 = 26 and the draws start after
    // three hands, at 39. Draw 44 is at 39 + 44 = 83, the last tile of the deck.
    EXPECT_EQ(dealPosition(2), 26);
    EXPECT_EQ(drawPosition(0), 39);
    EXPECT_EQ(drawPosition(44), MAX_REPERTORY - 1);
}

}  // namespace
