/*
 * Checks how LocalGameLogic splits a hand into four melds and a pair, and which pungs and kongs it
 * offers. Hands, melds and kept tiles are written as text with hexadecimal tile codes, turned into
 * the logic's inputs by the fixture helpers, and results are turned back into text for comparison.
 * Most tests run a table of cases with non-fatal checks, so one failing row does not stop the
 * rest. Where a call breaks a precondition, a capture object is created before the call and its
 * reports are examined afterwards.
 */
#include <gtest/gtest.h>

#include "Classes/rules/LocalGameLogic.h"
#include "engine/core/Precondition.h"
#include "tests/rules/HandFixture.h"

using namespace rules_test;

namespace {

// "35: S11 S14 S17 P21": pair, then each meld slot as kind letter and tile.
std::string describe(const tagAnalyseItem& item) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%02x:", item.cbCardEye);
    std::string text = buffer;
    // All four slots are printed, seat melds included. A sequence is shown by its lowest tile, so
    // 11 12 13 reads S11.
    for (int k = 0; k < 4; ++k) {
        BYTE cbKind = item.cbWeaveKind[k];
        // A kind outside the three known ones prints "?", which makes the comparison fail visibly.
        const char* letter = cbKind == WIK_PENG   ? "P"
                             : cbKind == WIK_GANG ? "G"
                             : cbKind == WIK_LEFT ? "S"
                                                  : "?";
        std::snprintf(buffer, sizeof(buffer), " %s%02x", letter, item.cbCenterCard[k]);
        text += buffer;
    }
    return text;
}

// Runs one analysis on a fresh list and returns each item as text, in the order found. The checks
// inside it apply to every hand passed through.
std::vector<std::string> decompose(const std::string& hand, const std::string& meldText = "") {
    LocalGameLogic logic;
    auto cbIndex = counts(hand);
    auto weave = melds(meldText);
    AnalyseItemArray items;
    bool bFound = logic.analyseCard(cbIndex.data(), weave.data(), weave.size(), items);
    std::vector<std::string> result;
    for (const auto& item : items) {
        result.push_back(describe(item->getStruct()));
        EXPECT_EQ(item->getStruct().bMagicEye, 0);
    }
    // As the list started empty, the returned flag must agree with whether anything was found.
    EXPECT_EQ(bFound, !result.empty()) << hand;
    return result;
}

struct DecompositionCase {
    const char* name;
    const char* hand;
    const char* melds;
    std::vector<std::string> items;
};

// Order and repeats are part of the expectation. 11, 12 and 13 three times each can be three pungs
// or three S11 sequences, and the pung reading must come first. With 11 11 11 12 12 13 13 14, the
// pair 11 leaves S11 and S12, and that same split is expected twice.
TEST(AnalyseCard, ListsEveryDecompositionInCombinationOrder) {
    const DecompositionCase cases[] = {
        {"one way", "11 12 13 14 15 16 17 18 19 21 21 21 35 35", "", {"35: S11 S14 S17 P21"}},
        {"pungs before the sequences they also form",
         "11 11 11 12 12 12 13 13 13 35 35 35 36 36",
         "",
         {"36: P11 P12 P13 P35", "36: S11 S11 S11 P35"}},
        {"a pair needs the four melds",
         "35 35",
         "peng:11 peng:12 gang:13 peng:29",
         {"35: P11 P12 G13 P29"}},
        {"seat melds fill the first slots",
         "14 16 15 21 22 23 26 27 28 29 29",
         "peng:15",
         {"29: P15 S14 S21 S26"}},
        {"identical sequence candidates give duplicates",
         "11 11 11 12 12 13 13 14 21 22 23 35 35 35",
         "",
         {"11: S11 S12 S21 P35", "11: S11 S12 S21 P35"}},
        {"different pairs",
         "11 11 12 12 13 13 14 14 21 22 23 35 35 35",
         "",
         {"14: S11 S11 S21 P35", "11: S12 S12 S21 P35"}},
        {"a four splits as triplet and sequence",
         "12 13 13 13 13 14 21 22 23 24 25 26 35 35",
         "",
         {"35: S12 P13 S21 S24"}},
        {"honours form triplets only",
         "35 35 35 36 36 36 37 37 37 11 12 13 21 21",
         "",
         {"21: S11 P35 P36 P37"}},
        {"suit zero tiles can only be the pair",
         "01 01 11 12 13 14 15 16 17 18 19 21 22 23",
         "",
         {"01: S11 S14 S17 S21"}},
    };
    for (const auto& c : cases) {
        // Comparing whole vectors means an extra, missing or reordered decomposition fails as well
        // as a wrong one.
        EXPECT_EQ(decompose(c.hand, c.melds), c.items) << c.name;
    }
}

// Tile codes run 11 to 19 and then 21, so 18 19 21 is not a sequence, just as 01 02 03 is not one
// in suit zero.
TEST(AnalyseCard, FindsNothingForHandsThatAreNotFourMeldsAndAPair) {
    const DecompositionCase cases[] = {
        {"two different tiles", "35 36", "peng:11 peng:12 gang:13 peng:29", {}},
        {"13 tiles", "11 12 13 14 15 16 17 18 19 21 21 21 35", "", {}},
        {"seven pairs only", "11 11 13 13 15 15 17 17 19 19 21 21 35 35", "", {}},
        {"suit zero cannot form a sequence", "01 02 03 11 12 13 14 15 16 17 18 19 35 35", "", {}},
        {"no wrap from 9 to 1", "18 19 21 11 12 13 14 15 16 22 23 24 35 35", "", {}},
        {"a single tile", "35", "", {}},
    };
    // One capture spans all rows. It must stay empty, which shows that even the 13-tile and
    // single-tile hands are turned down as an ordinary result and not as a broken precondition.
    tw::PreconditionCapture capture;
    for (const auto& c : cases) {
        EXPECT_EQ(decompose(c.hand, c.melds), c.items) << c.name;
    }
    EXPECT_TRUE(capture.reports().empty());
}

TEST(AnalyseCard, AppendsToTheCallersList) {
    LocalGameLogic logic;
    AnalyseItemArray items;
    auto first = counts("11 12 13 14 15 16 17 18 19 21 21 21 35 35");
    auto none = counts("11 13 15 17 19 21 23 25 27 29 35 36 37 37");
    ASSERT_TRUE(logic.analyseCard(first.data(), nullptr, 0, items));
    // The second hand has no split, yet true is expected because the list still holds the first
    // item. A caller that reuses a list cannot take true to mean that this call added something.
    EXPECT_TRUE(logic.analyseCard(none.data(), nullptr, 0, items, 2));
    EXPECT_EQ(items.size(), 1u);
}

// Fourteen concealed tiles already make (14 - 2) / 3 = 4 melds and a pair, so the seat's pung
// would be a fifth meld. The call must report this and leave the list empty.
TEST(AnalyseCard, RefusesATileCountThatDoesNotFitTheMelds) {
    LocalGameLogic logic;
    auto hand = counts("11 12 13 14 15 16 17 18 19 21 21 21 35 35");
    auto weave = melds("peng:29");
    AnalyseItemArray items;
    tw::PreconditionCapture capture;
    EXPECT_FALSE(logic.analyseCard(hand.data(), weave.data(), weave.size(), items));
    EXPECT_TRUE(capture.contains("(cbLessKindItem+cbWeaveCount)==4"));
    EXPECT_TRUE(items.empty());
}

TEST(AnalyseCard, HandlesTheLargestCandidateList) {
    // 14 tiles of one suit counted 3, 3, 3, 3, 2 on five values give 12 candidates.
    auto items = decompose("11 11 11 12 12 12 13 13 13 14 14 14 15 15");
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(items.empty());
    // Only the first item is fixed; the hand also splits in other ways, such as three S11 with
    // P14, and their number is left open.
    EXPECT_EQ(items.front(), "15: P11 P12 P13 P14");
}

struct ClaimCase {
    const char* hand;
    BYTE cbTile;
    BYTE cbPeng;
    BYTE cbGang;
};

// The claimed tile is not yet in the hand: three held plus the claimed one make a kong of four.
// With all four 15s already held a fifth cannot complete one, so only the pung is expected.
TEST(ClaimTests, PungOnTwoOrMoreKongOnExactlyThree) {
    const ClaimCase cases[] = {
        {"15 15 21", 0x15, WIK_PENG, WIK_NULL},    {"15 15 15 21", 0x15, WIK_PENG, WIK_GANG},
        {"15 15 15 15", 0x15, WIK_PENG, WIK_NULL}, {"15 21", 0x15, WIK_NULL, WIK_NULL},
        {"11 12 13", 0x15, WIK_NULL, WIK_NULL},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        auto hand = counts(c.hand);
        EXPECT_EQ(logic.estimatePengCard(hand.data(), c.cbTile), c.cbPeng) << c.hand;
        EXPECT_EQ(logic.estimateGangCard(hand.data(), nullptr, 0, c.cbTile, 0, false), c.cbGang)
            << c.hand;
    }
}

TEST(ClaimTests, RefuseAnInvalidTile) {
    LocalGameLogic logic;
    auto hand = counts("15 15 15");
    tw::PreconditionCapture capture;
    EXPECT_EQ(logic.estimatePengCard(hand.data(), 0x40), WIK_NULL);
    EXPECT_EQ(logic.estimateGangCard(hand.data(), nullptr, 0, 0x00, 0, false), WIK_NULL);
    // Fatal, because the two entries are indexed next. They come in call order, the pung test
    // first and the kong test second.
    ASSERT_EQ(capture.reports().size(), 2u);
    EXPECT_EQ(capture.reports()[0].expression, "isValidCard(cbCurrentCard)");
    EXPECT_EQ(capture.reports()[1].expression, "isValidCard(cbCurrentCard)");
}

// One row: the hand and seat melds, whether the seat has declared, the triplets it kept back, the
// tile just drawn, and the kongs expected as text. Empty text means none.
struct OwnKongCase {
    const char* name;
    const char* hand;
    const char* melds;
    bool bDeclared;
    const char* kept;
    BYTE cbDrawn;
    const char* kongs;
};

// An undeclared seat is offered both 11 and 35 although it drew 21. A declared seat that kept back
// 23 is offered it on drawing 23, but not on drawing 14. Adding to a pung of 15 needs 15 to be the
// drawn tile: with 35 drawn, the 15 in hand gives nothing.
TEST(OwnKong, OffersConcealedAndAddedKongs) {
    const OwnKongCase cases[] = {
        {"every four of an undeclared seat", "11 11 11 11 35 35 35 35 21 22", "", false, "", 0x21,
         "11 35"},
        {"declared: the kept-back triplet with its drawn fourth", "23 23 23 23 11 12 13 14", "",
         true, "23", 0x23, "23"},
        {"declared: not a triplet it did not keep back", "11 11 11 11 23 23 23 14", "", true, "23",
         0x11, ""},
        {"declared: the kept-back four without drawing it", "23 23 23 23 11 12 13 14", "", true,
         "23", 0x14, ""},
        {"added kong with the drawn tile", "15 21 22 23 24 25 26 27 28 29 35", "peng:15", false, "",
         0x15, "15"},
        {"no added kong with an older tile", "15 21 22 23 24 25 26 27 28 29 35", "peng:15", false,
         "", 0x35, ""},
        {"declared seat may add to a pung", "15 21 22 23 24 25 26 27 28 29 35", "peng:15", true, "",
         0x15, "15"},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        auto hand = counts(c.hand);
        auto weave = melds(c.melds);
        auto kept = tiles(c.kept);
        // Created anew for each row, because analyseGangCard appends to the result and expects to
        // receive it empty.
        tagGangCardResult result = {};
        BYTE cbAction = logic.analyseGangCard(hand.data(), weave.data(), weave.size(), result, 0,
                                              c.bDeclared, kept.data(), kept.size(), c.cbDrawn);
        EXPECT_EQ(hex(result.cbCardData, result.cbCardCount), c.kongs) << c.name;
        // The returned action has to agree with the list: a kong action exactly when at least one
        // kong was written.
        EXPECT_EQ(cbAction, result.cbCardCount ? WIK_GANG : WIK_NULL) << c.name;
    }
}

// Five melds break the cbWeaveCount limit. The refusal must come back as WIK_NULL with the result
// still empty, so a caller sees no kong to offer.
TEST(OwnKong, RefusesMoreMeldsThanASeatHas) {
    LocalGameLogic logic;
    auto hand = counts("15");
    auto five = melds("peng:11 peng:12 peng:13 peng:14 peng:15");
    tagGangCardResult result = {};
    tw::PreconditionCapture capture;
    EXPECT_EQ(logic.analyseGangCard(hand.data(), five.data(), five.size(), result, 0, false,
                                    nullptr, 0, 0x15),
              WIK_NULL);
    EXPECT_TRUE(capture.contains("cbWeaveCount<=MAX_WEAVE"));
    EXPECT_EQ(result.cbCardCount, 0);
}

// The result must come in empty; a full one is refused and reported under the operation's
// name, also from the helper that appends each kong.
TEST(OwnKong, AFullResultIsRefusedInTheOperationsName) {
    LocalGameLogic logic;
    auto hand = counts("11 11 11 11 35 35 35 35 21 22");
    tagGangCardResult result = {};
    // Setting the count alone is enough to make the result full, since the check compares the
    // count with the length of the array.
    result.cbCardCount = 4;
    tw::PreconditionCapture capture;
    EXPECT_EQ(logic.analyseGangCard(hand.data(), nullptr, 0, result, 0, false, nullptr, 0, 0x21),
              WIK_NULL);
    ASSERT_EQ(capture.reports().size(), 2u);
    // Both reports must carry the public operation's source and function, whichever check raised
    // them.
    for (const tw::PreconditionReport& report : capture.reports()) {
        EXPECT_EQ(report.source, "Classes/LocalGameLogic");
        EXPECT_EQ(report.function, "analyseGangCard");
    }
    EXPECT_TRUE(
        capture.contains("GangCardResult.cbCardCount<CountArray(GangCardResult.cbCardData)"));
    // The hand holds two kongs, 11 and 35, so an unchanged count shows that neither was appended.
    EXPECT_EQ(result.cbCardCount, 4);
}

}  // namespace
