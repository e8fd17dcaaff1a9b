// The fast yes/no answers of LocalGameLogic (shape tables) against the literal enumeration
// (decomposition search, every discard with every tile), on many random deals and on the
// example hands. Labelled "agreement" in CTest.
#include <gtest/gtest.h>

#include <random>

#include "Classes/rules/EnumeratedAnswers.h"
#include "Classes/rules/LocalGameLogic.h"
#include "Classes/rules/SuitShapeTable.h"
#include "tests/rules/HandFixture.h"

using namespace rules_test;

namespace {

#ifdef NDEBUG
constexpr int kScale = 1;
#else
// Builds with assertions on run a twentieth of the work: 50,000 win deals, 2,000 ready deals and
// 200 kept-back deals. The suit table test uses the same number as its step between keys.
constexpr int kScale = 20;
#endif
constexpr int kWinDeals = 1'000'000 / kScale;
constexpr int kReadyDeals = 40'000 / kScale;
constexpr int kKeptBackDeals = 4'000 / kScale;

// The kinds the deck is made of: 21 kinds of four tiles give 84. The logic knows 42 kinds, so
// anyTile can also ask about tiles that are never dealt.
constexpr BYTE kDealtKinds[21] = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x21, 0x22,
                                  0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x35, 0x36, 0x37};

// Random hands: dealt from the deck, or built from melds and a pair (complete hands, which may
// hold more than four of a kind) so that wins and ready hands are common.
class Dealer {
  public:
    // A fixed seed repeats the same deals on each run with the same standard library, so a deal
    // number in a failure message can be found again.
    explicit Dealer(unsigned seed) : m_random(seed) {}

    // A number from 0 to n - 1. n must be at least 1, or the range is inverted.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    BYTE anyTile() { return m_logic.switchToCardData(below(MAX_INDEX)); }

    // cbCount tiles without replacement from the 84-tile deck.
    IndexArray deal(int nCount) {
        BYTE cbDeck[MAX_REPERTORY];
        int nSize = 0;
        for (BYTE cbCard : kDealtKinds) {
            for (int k = 0; k < 4; ++k) cbDeck[nSize++] = cbCard;
        }
        IndexArray hand;
        for (int i = 0; i < nCount; ++i) {
            // Picks from the tiles not yet taken, from place i to the end, and swaps the pick to
            // place i. Only the first nCount places need shuffling, and nCount may not exceed 84.
            int pos = i + below(nSize - i);
            std::swap(cbDeck[i], cbDeck[pos]);
            ++hand.cbCount[m_logic.switchToCardIndex(cbDeck[i])];
        }
        return hand;
    }

    // nMelds random triplets or sequences of dealt kinds and a pair.
    IndexArray complete(int nMelds) {
        IndexArray hand;
        for (int m = 0; m < nMelds; ++m) {
            BYTE cbCard = kDealtKinds[below(21)];
            BYTE cbIndex = m_logic.switchToCardIndex(cbCard);
            // A sequence needs a suit tile of rank 7 or lower, so that it ends at 9 at the latest:
            // 17 can start 17 18 19, while 18 or a dragon becomes a triplet. The coin is tossed
            // last and only for tiles that can start a sequence; moving it would change all later
            // deals of a seed.
            bool bSequence = cbCard < 0x30 && (cbCard & 0x0F) <= 7 && below(2) == 0;
            for (int k = 0; k < 3; ++k) ++hand.cbCount[bSequence ? cbIndex + k : cbIndex];
        }
        // Nothing limits a kind to four copies: a triplet and a pair of the same tile already give
        // five.
        hand.cbCount[m_logic.switchToCardIndex(kDealtKinds[below(21)])] += 2;
        return hand;
    }

    // Removes one random tile from the hand and returns it. Each copy is listed separately, so a
    // kind held three times is three times as likely as a single tile. The hand must not be empty,
    // or below would be asked for a number under 0.
    BYTE takeAny(IndexArray& hand) {
        std::vector<BYTE> held;
        for (BYTE i = 0; i < MAX_INDEX; ++i) {
            for (int k = 0; k < hand[i]; ++k) held.push_back(i);
        }
        BYTE cbIndex = held[below(held.size())];
        --hand.cbCount[cbIndex];
        return m_logic.switchToCardData(cbIndex);
    }

    // Exposed melds, one in three a kong. Kinds are drawn without looking at the hand or at each
    // other, so the same kind may turn up twice.
    std::vector<tagWeaveItem> pungs(int nMelds) {
        std::vector<tagWeaveItem> weave(nMelds);
        for (auto& item : weave) {
            item = {};
            item.cbWeaveKind = below(3) == 0 ? WIK_GANG : WIK_PENG;
            item.cbCenterCard = kDealtKinds[below(21)];
        }
        return weave;
    }

  private:
    std::mt19937 m_random;
    // Used only to convert between tiles and indexes; it takes no part in the answers compared.
    LocalGameLogic m_logic;
};

// Draws how many melds are exposed: 0 in four of nine cases, 1 in two, and 2, 3 or 4 in one each.
// Hands with many concealed tiles give the search the most to do, so they come up most.
int meldCount(Dealer& dealer) {
    static constexpr int kWeights[] = {0, 0, 0, 0, 1, 1, 2, 3, 4};
    return kWeights[dealer.below(9)];
}

// A concealed hand without the tested tile, and the tile: a deal with a random tile (often a
// fifth copy of a kind the hand holds four of), or a complete hand missing one tile.
std::pair<IndexArray, BYTE> winQuestion(Dealer& dealer, int nMelds) {
    // Three tiles fewer for each exposed meld, down to a single tile beside four.
    int nConcealed = 13 - 3 * nMelds;
    switch (dealer.below(4)) {
        case 0:
            return {dealer.deal(nConcealed), dealer.anyTile()};
        case 1: {
            IndexArray hand = dealer.deal(nConcealed);
            // The tile is taken from a copy, so the hand keeps all 13 - 3 × nMelds tiles and the
            // question is about another copy of a kind it already holds.
            IndexArray copy = hand;
            BYTE cbTile = dealer.takeAny(copy);
            return {hand, cbTile};
        }
        default: {
            // A complete hand has 14 - 3 × nMelds tiles; taking one leaves the right number and a
            // tile that wins by construction. One time in eight the tile is then replaced by a
            // random one, which usually breaks the win.
            IndexArray hand = dealer.complete(4 - nMelds);
            BYTE cbTile = dealer.takeAny(hand);
            if (dealer.below(8) == 0) cbTile = dealer.anyTile();
            return {hand, cbTile};
        }
    }
}

TEST(FastPathAgreement, ShortWinTestOnRandomDeals) {
    LocalGameLogic logic;
    EnumeratedAnswers slow(logic);
    Dealer dealer(20261222);
    int nWins = 0;
    for (int n = 0; n < kWinDeals; ++n) {
        int nMelds = meldCount(dealer);
        auto weave = dealer.pungs(nMelds);
        auto [hand, cbTile] = winQuestion(dealer, nMelds);
        CChiHuRight right;
        BYTE cbFast = logic.analyseChiHuCard(hand.data(), weave.data(), nMelds, cbTile, right);
        BYTE cbSlow = slow.analyseChiHuCard(hand.data(), weave.data(), nMelds, cbTile);
        // Wins are counted from the enumeration, so the check on the mix below does not rest on
        // the code under test.
        nWins += cbSlow == WIK_CHI_HU;
        ASSERT_EQ(cbFast, cbSlow) << "deal " << n << ": " << hex(hand.data(), MAX_INDEX)
                                  << " melds " << nMelds << " tile " << std::hex << int(cbTile);
        // Every fourth deal also goes to the full test. With no kept tiles it must give the same
        // yes or no as the short one. The chair runs through 0, 1 and 2, which mixes the per-chair
        // state.
        if (n % 4 == 0) {
            CChiHuRight main, sub;
            ASSERT_EQ(logic.analyseChiHuCard(hand.data(), weave.data(), nMelds, cbTile, main, sub,
                                             n % 3, nullptr, 0),
                      cbSlow)
                << "full test, deal " << n << ": " << hex(hand.data(), MAX_INDEX);
        }
    }
    // Agreement means little if nearly all answers are alike. Between a tenth and nine tenths of
    // the deals must be wins.
    EXPECT_GT(nWins, kWinDeals / 10);
    EXPECT_LT(nWins, kWinDeals * 9 / 10);
}

// The winning-tile query against the enumerated short test of each of the 42 tiles, on the
// concealed hands of the win questions (fifth copies included).
TEST(FastPathAgreement, WinningTilesOnRandomDeals) {
    LocalGameLogic logic;
    EnumeratedAnswers slow(logic);
    Dealer dealer(4242);
    int nWaiting = 0;
    for (int n = 0; n < kWinDeals; ++n) {
        int nMelds = meldCount(dealer);
        auto weave = dealer.pungs(nMelds);
        // Only the hand is used; the tile drawn with it is dropped, because all tiles are tried
        // below.
        IndexArray hand = winQuestion(dealer, nMelds).first;
        std::uint64_t uSlow = 0;
        for (BYTE j = 0; j < MAX_INDEX; ++j) {
            if (slow.analyseChiHuCard(hand.data(), weave.data(), nMelds,
                                      logic.switchToCardData(j)) == WIK_CHI_HU) {
                // Bit j stands for the tile with index j, the layout analyseWinningTiles must
                // return.
                uSlow |= std::uint64_t{1} << j;
            }
        }
        nWaiting += uSlow != 0;
        ASSERT_EQ(logic.analyseWinningTiles(hand.data(), weave.data(), nMelds), uSlow)
            << "deal " << n << ": " << hex(hand.data(), MAX_INDEX) << " melds " << nMelds;
    }
    EXPECT_GT(nWaiting, kWinDeals / 10);
    EXPECT_LT(nWaiting, kWinDeals * 9 / 10);
}

// A hand about to discard: a deal, or a complete hand with one tile swapped for another.
IndexArray readyQuestion(Dealer& dealer, int nMelds) {
    // One tile more than in a win question, because the ready test looks at a hand before its
    // discard.
    if (dealer.below(3) == 0) return dealer.deal(14 - 3 * nMelds);
    IndexArray hand = dealer.complete(4 - nMelds);
    dealer.takeAny(hand);
    // Puts one tile back for the one taken, so the count stays at 14 - 3 × nMelds. Three times in
    // four the new tile comes from the first 27 indexes, otherwise from all of them. It may be a
    // further copy of a kind already held four times.
    ++hand.cbCount[dealer.below(4) == 0 ? dealer.below(MAX_INDEX) : dealer.below(27)];
    return hand;
}

TEST(FastPathAgreement, ReadyTestOnRandomDeals) {
    LocalGameLogic logic;
    EnumeratedAnswers slow(logic);
    Dealer dealer(7);
    int nReady = 0;
    for (int n = 0; n < kReadyDeals; ++n) {
        int nMelds = meldCount(dealer);
        auto weave = dealer.pungs(nMelds);
        IndexArray hand = readyQuestion(dealer, nMelds);
        BYTE cbFast = logic.analyseTingCard(hand.data(), weave.data(), nMelds);
        BYTE cbSlow = slow.analyseTingCard(hand.data(), weave.data(), nMelds);
        nReady += cbSlow == WIK_LISTEN;
        ASSERT_EQ(cbFast, cbSlow) << "deal " << n << ": " << hex(hand.data(), MAX_INDEX)
                                  << " melds " << nMelds;
        if (n % 16 == 0) {
            // Passing 1 as the fourth argument must not change the answer on these hands.
            ASSERT_EQ(logic.analyseTingCard(hand.data(), weave.data(), nMelds, 1), cbSlow);
        }
    }
    EXPECT_GT(nReady, kReadyDeals / 10);
    EXPECT_LT(nReady, kReadyDeals * 9 / 10);
}

TEST(FastPathAgreement, KeptBackTripletsOnRandomDeals) {
    LocalGameLogic logic;
    EnumeratedAnswers slow(logic);
    Dealer dealer(99);
    int nKept = 0;
    for (int n = 0; n < kKeptBackDeals; ++n) {
        // At most two exposed melds, so at least 8 concealed tiles remain and there is room for
        // triplets to keep back.
        int nMelds = dealer.below(3);
        auto weave = dealer.pungs(nMelds);
        IndexArray hand = readyQuestion(dealer, nMelds);
        // Both start zeroed, so the counts read below are defined even if a call finds nothing to
        // keep back.
        tagKouCardResult fast = {}, reference = {};
        BYTE cbFast = logic.analyseCouCard(hand.data(), weave.data(), nMelds, fast);
        BYTE cbSlow = slow.analyseCouCard(hand.data(), weave.data(), nMelds, reference);
        nKept += reference.cbCardCount > 0;
        // Compares the kept tiles as text, including their order, so both sides must list them in
        // the same sequence.
        ASSERT_EQ(hex(fast.cbCardData, fast.cbCardCount),
                  hex(reference.cbCardData, reference.cbCardCount))
            << "deal " << n << ": " << hex(hand.data(), MAX_INDEX);
        ASSERT_EQ(cbFast, cbSlow);
    }
    EXPECT_GT(nKept, kKeptBackDeals / 20);
}

// Every count vector of one suit that a hand can hold (each count 0-4, at most 14 tiles): the
// built tables against the search: the shape, whether one less tile of some kind splits it,
// and which kinds one more tile of splits it; and whether a swap of one tile splits it against
// the one-more answers of the vectors one tile short (each checked on its own visit).
TEST(FastPathAgreement, SuitTableMatchesTheSearchEverywhere) {
    const SuitShapeTable& table = SuitShapeTable::shared();
    int nShapes[3] = {};
    int nGrowing = 0, nSwapping = 0;
    // A key stores the nine counts as base-5 digits, the first kind lowest: key 7 = 2 + 1 × 5
    // means two tiles of the first kind and one of the second. With a scale of 1 every key is
    // visited.
    for (std::uint32_t key = 0; key < SuitShapeTable::kKeyCount; key += kScale) {
        BYTE cbCount[SuitShapeTable::kKinds];
        std::uint32_t rest = key;
        int nTiles = 0;
        for (BYTE& cbKind : cbCount) {
            cbKind = rest % 5;
            rest /= 5;
            nTiles += cbKind;
        }
        if (nTiles > MAX_COUNT) continue;
        ASSERT_EQ(SuitShapeTable::keyOf(cbCount), key);
        SuitShapeTable::Shape shape = table.shapeOfKey(key);
        ASSERT_EQ(shape, SuitShapeTable::searchShape(cbCount)) << "key " << key;
        ++nShapes[shape];
        bool bOneLess = false;
        for (BYTE& cbKind : cbCount) {
            if (cbKind == 0) continue;
            // The search reads the counts in place, so the tile is taken off and put back around
            // each call. Without the restore, the next kind would be tested on a changed vector.
            --cbKind;
            bOneLess |= SuitShapeTable::searchShape(cbCount) != SuitShapeTable::kNone;
            ++cbKind;
        }
        ASSERT_EQ(table.oneLessSplits(key), bOneLess) << "key " << key;
        bool bOneSwap = false;
        for (int v = 0; v < SuitShapeTable::kKinds; ++v) {
            // Subtracting kPower[v] lowers digit v by one, which is the key with one tile of that
            // kind removed. The count must be tested first: with a zero digit the subtraction
            // would borrow from higher digits and name an unrelated vector.
            bOneSwap |= cbCount[v] != 0 && table.oneMoreSplits(key - SuitShapeTable::kPower[v]);
        }
        ASSERT_EQ(table.oneSwapSplits(key), bOneSwap) << "key " << key;
        nSwapping += bOneSwap;
        // A full vector has no room for one more tile, so only the shape, one-less and swap
        // answers are checked for it. The skip therefore has to come after the swap check.
        if (nTiles == MAX_COUNT) continue;
        std::uint16_t uOneMoreKinds = 0;
        for (int v = 0; v < SuitShapeTable::kKinds; ++v) {
            ++cbCount[v];  // may be a fifth copy
            const bool bSplits = SuitShapeTable::searchShape(cbCount) != SuitShapeTable::kNone;
            // Bit v is set when a further tile of kind v makes the suit split; oneMoreKinds must
            // return the same bits.
            uOneMoreKinds |= static_cast<std::uint16_t>(bSplits << v);
            --cbCount[v];
        }
        const bool bOneMore = uOneMoreKinds != 0;
        ASSERT_EQ(table.oneMoreSplits(key), bOneMore) << "key " << key;
        ASSERT_EQ(table.oneMoreKinds(key), uOneMoreKinds) << "key " << key;
        nGrowing += bOneMore;
    }
    EXPECT_GT(nShapes[SuitShapeTable::kMelds], 0);
    EXPECT_GT(nShapes[SuitShapeTable::kMeldsAndPair], 0);
    EXPECT_GT(nGrowing, 0);
    // Taking a tile and putting the same kind back counts as a swap, so non-empty vectors that
    // already split are included. Strictly more swaps than split vectors shows that real exchanges
    // are found too.
    EXPECT_GT(nSwapping, nShapes[SuitShapeTable::kMelds] + nShapes[SuitShapeTable::kMeldsAndPair]);
}

struct ExampleHand {
    const char* hand;
    const char* melds;
};

TEST(FastPathAgreement, ExampleHandsWithEveryTile) {
    // Some rows hold 13 tiles and others 14, counting three for each meld. Both sides must also
    // agree on the longer rows, where a further tile goes beyond a normal hand.
    const ExampleHand examples[] = {
        {"14 16 21 22 23 25 25 25 35 35 35 36 36", ""},
        {"11 11 11 11 13 13 15 15 17 17 19 19 12", ""},
        {"35 35 36 36 37 37 11 11 12 12 13 13 14", ""},
        {"23 23 23 24 11 11 11 12 13 14 35 35 35", ""},
        {"11 11 11 12 12 12 13 13 13 14 14 14 15", ""},
        {"11 12 13 14 15 16 17 18 19 21 21 21 35", ""},
        {"11 11 13 13 15 15 17 17 19 19", "peng:29"},
        {"36", "peng:11 peng:22 gang:17 peng:29"},
        {"35 35 35 36 36 36 37 11 12 13 21 22 23", ""},
        {"11 12 13 14 15 16 17 18 19 21 21 22 23 35", ""},
        {"11 11 11 22 23 24 25 26 27 35 35 36 37 37", ""},
        {"11 11 11 12 12 12 13 13 13 35 35 35 36 36", ""},
        {"01 01 11 11 21 21 35", "peng:12 peng:13"},
        {"01 01 11 11 21 21 31", "peng:12 peng:13"},
        {"11 11 11 11 12 13 14 21 22 23 35 35 35", ""},
        {"21 21 21 21 22 23 24 25 26 27 28 29 29", ""},
        {"35 35 35 35 36 36 36 36 37 37 37 11 12", ""},
    };
    LocalGameLogic logic;
    EnumeratedAnswers slow(logic);
    for (const auto& example : examples) {
        auto hand = counts(example.hand);
        auto weave = melds(example.melds);
        for (BYTE j = 0; j < MAX_INDEX; ++j) {
            BYTE cbTile = logic.switchToCardData(j);
            CChiHuRight right;
            EXPECT_EQ(
                logic.analyseChiHuCard(hand.data(), weave.data(), weave.size(), cbTile, right),
                slow.analyseChiHuCard(hand.data(), weave.data(), weave.size(), cbTile))
                << example.hand << " + " << std::hex << int(cbTile);
            // A copy takes the extra tile, so the hand is unchanged for the next j. The ready test
            // needs the tile inside the hand, while the win tests get it as a separate argument.
            // For rows such as four 11s this makes a fifth copy.
            IndexArray grown = hand;
            ++grown.cbCount[j];
            // Shifts the answer for tile j down to bit 0, so that it compares with the enumerated
            // yes or no for that tile alone.
            EXPECT_EQ((logic.analyseWinningTiles(hand.data(), weave.data(), weave.size()) >> j) & 1,
                      slow.analyseChiHuCard(hand.data(), weave.data(), weave.size(), cbTile) ==
                          WIK_CHI_HU)
                << example.hand << " + " << std::hex << int(cbTile);
            EXPECT_EQ(logic.analyseTingCard(grown.data(), weave.data(), weave.size()),
                      slow.analyseTingCard(grown.data(), weave.data(), weave.size()))
                << example.hand << " + " << std::hex << int(cbTile);
        }
    }
}

}  // namespace
