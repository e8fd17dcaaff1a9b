/*
 * Checks the win test of LocalGameLogic on hands written out as text, comparing the shape it names
 * (main right) and the extra patterns (sub right) with expected words. A table row goes through
 * judge, which asks both the full and the short overload, and then through expectOutcome, which
 * compares the full answer; several tests check the short answer themselves. Two tests call the
 * pattern checks directly on a hand-filled decomposition. One of them depends on the order of
 * calls, because the full test leaves state behind for its chair. The last test reads refused
 * input through a PreconditionCapture.
 */
#include <gtest/gtest.h>

#include "Classes/rules/LocalGameLogic.h"
#include "engine/core/Precondition.h"
#include "tests/rules/HandFixture.h"

using namespace rules_test;

namespace {

// Copies out the single DWORD a right holds. The local starts at 0, so a right that wrote nothing
// would read as empty here.
DWORD word(const CChiHuRight& right) {
    DWORD dwRight = 0;
    right.GetRightData(&dwRight, 1);
    return dwRight;
}

// One row of a win table. Since the tested tile is kept apart, the concealed hand has 13 tiles
// less 3 for each exposed meld, and a kong counts as 3 too: "36" stands beside four melds, ten
// tiles beside one.
struct WinCase {
    const char* name;
    const char* hand;  // concealed hand without the tile
    BYTE cbTile;
    const char* melds;
    const char* kept;
    DWORD dwMain;  // 0: no win
    DWORD dwSub;
};

// Both overloads' answers for one hand. The rights come from the full overload only, as judge
// expects the short one to leave its right empty.
struct WinOutcome {
    BYTE cbFull;
    BYTE cbShort;
    DWORD dwMain;
    DWORD dwSub;
};

// Asks both overloads about the same hand. The chair matters only to the full one, which keeps
// per-chair state that isKWQ reads later.
WinOutcome judge(LocalGameLogic& logic, const WinCase& c, WORD wChairID = 0) {
    auto hand = counts(c.hand);
    auto weave = melds(c.melds);
    auto kept = tiles(c.kept);
    CChiHuRight main, sub, shortRight;
    // Filled beforehand so that the emptiness check below proves the short overload clears its
    // right, on a win as well as on a loss.
    shortRight.assignmentWithRightData(CHR_PI_HU);
    WinOutcome outcome;
    outcome.cbFull = logic.analyseChiHuCard(hand.data(), weave.data(), weave.size(), c.cbTile, main,
                                            sub, wChairID, kept.data(), kept.size());
    outcome.cbShort =
        logic.analyseChiHuCard(hand.data(), weave.data(), weave.size(), c.cbTile, shortRight);
    EXPECT_TRUE(shortRight.IsEmpty()) << c.name;
    outcome.dwMain = word(main);
    outcome.dwSub = word(sub);
    return outcome;
}

void expectOutcome(const WinCase& c, const WinOutcome& outcome) {
    // A main word of 0 doubles as "no win", so a winning row must name a shape.
    EXPECT_EQ(outcome.cbFull, c.dwMain ? WIK_CHI_HU : WIK_NULL) << c.name;
    EXPECT_EQ(outcome.dwMain, c.dwMain) << c.name;
    EXPECT_EQ(outcome.dwSub, c.dwSub) << c.name;
}

TEST(WinPatterns, StandardShapesAndTheirPatterns) {
    // The first two rows differ only in how the 5 is used. 14 16 + 15 makes 4-5-6 with the 5 in
    // the middle and earns CHR_KA_WU_XING; 13 14 + 15 ends 3-4-5 and earns nothing. The third row
    // fills a middle place with a 4, which earns nothing either.
    const WinCase cases[] = {
        {"ka wu xing", "14 16 21 22 23 25 25 25 35 35 35 36 36", 0x15, "", "", CHR_PI_HU,
         CHR_KA_WU_XING},
        {"a 5 that only ends a sequence", "13 14 21 22 23 25 25 25 35 35 35 36 36", 0x15, "", "",
         CHR_PI_HU, 0},
        {"a middle tile that is not a 5", "13 15 21 22 23 25 25 25 35 35 35 36 36", 0x14, "", "",
         CHR_PI_HU, 0},
        {"one suit", "11 12 13 14 15 16 17 18 19 12 13 14 19", 0x19, "", "", CHR_PI_HU,
         CHR_QING_YI_SE},
        {"fourth of an exposed pung, also between 4 and 6", "14 16 21 22 23 26 27 28 29 29", 0x15,
         "peng:15", "", CHR_PI_HU, CHR_MING_SI_GUI | CHR_KA_WU_XING},
        {"fourth in the hand", "12 13 13 13 14 21 22 23 24 25 26 35 35", 0x13, "", "", CHR_PI_HU,
         CHR_AN_SI_GUI},
        {"small three dragons", "35 35 35 36 36 36 37 11 12 13 21 22 23", 0x37, "", "", CHR_PI_HU,
         CHR_XIAO_SAN_YUAN},
        {"big three dragons only", "35 35 35 36 36 36 37 37 37 11 12 13 21", 0x21, "", "",
         CHR_PI_HU, CHR_DA_SAN_YUAN},
        {"dragon melds count with exposed ones", "35 35 35 37 11 12 13 21 22 23", 0x37, "gang:36",
         "", CHR_PI_HU, CHR_XIAO_SAN_YUAN},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        auto outcome = judge(logic, c);
        expectOutcome(c, outcome);
        EXPECT_EQ(outcome.cbShort, WIK_CHI_HU) << c.name;
    }
}

TEST(WinPatterns, AllPungsBlockTheSequencePatterns) {
    // Some hands split in two ways. 14, 15 and 16 three times each are three pungs or three 4-5-6
    // sequences; the row expects all pungs and no CHR_KA_WU_XING, although the tested tile is a
    // middle 5. Patterns that need no sequence, such as one suit or the exposed fourth, still
    // count.
    const WinCase cases[] = {
        {"plain all pungs", "11 11 11 22 22 22 25 25 25 36 36 36 37", 0x37, "", "", CHR_PENG_PENG,
         0},
        {"all-pung split found first clears ka wu xing", "14 14 14 15 15 16 16 16 21 21 21 29 29",
         0x15, "", "", CHR_PENG_PENG, 0},
        {"one suit, one split all pungs", "11 11 11 12 12 12 13 13 13 14 14 14 15", 0x15, "", "",
         CHR_PENG_PENG, CHR_QING_YI_SE},
        {"one suit still finds the exposed fourth", "11 11 11 12 12 12 13 13 13 15", 0x15,
         "peng:15", "", CHR_PENG_PENG, CHR_QING_YI_SE | CHR_MING_SI_GUI},
        {"single tile completes its pair", "36", 0x36, "peng:11 peng:22 gang:17 peng:29", "",
         CHR_PENG_PENG, CHR_SHOU_ZHUA_YI},
        {"three dragon pungs and all pungs", "35 35 35 36 36 36 37 37 37 21", 0x21, "peng:11", "",
         CHR_PENG_PENG, CHR_DA_SAN_YUAN},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) expectOutcome(c, judge(logic, c));
}

TEST(WinPatterns, SevenPairsAndTheirFours) {
    // Four of a kind fill two of the seven pairs, and each four raises the shape: 11 and 23 four
    // times each plus pairs of 15, 17 and 29 make 2+2+3 = 7 pairs with two fours. The last row
    // also splits into 1-2-3 twice in both suits and a pair of 35, yet must be named seven pairs.
    const WinCase cases[] = {
        {"with one four, one suit", "11 11 11 11 13 13 15 15 17 17 19 19 12", 0x12, "", "",
         CHR_HAO_HUA_QI_DUI, CHR_QING_YI_SE},
        {"with all three dragons", "35 35 36 36 37 37 11 11 12 12 13 13 14", 0x14, "", "",
         CHR_QI_DUI, CHR_XIAO_SAN_YUAN},
        {"plain", "11 11 13 13 15 15 17 17 21 21 24 24 29", 0x29, "", "", CHR_QI_DUI, 0},
        {"two fours", "11 11 11 11 23 23 23 23 15 15 17 17 29", 0x29, "", "",
         CHR_CHAO_HAO_HUA_QI_DUI, 0},
        {"three fours", "11 11 11 11 23 23 23 23 15 15 15 15 29", 0x29, "", "",
         CHR_CHAO_CHAO_HAO_HUA_QI_DUI, 0},
        {"also four melds and a pair: scores as seven pairs",
         "11 11 12 12 13 13 21 21 22 22 23 23 35", 0x35, "", "", CHR_QI_DUI, 0},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) expectOutcome(c, judge(logic, c));
}

TEST(WinPatterns, HandsThatDoNotWin) {
    // In the last row the tested 19 makes a pung of 19 and leaves pairs of 11, 13, 15 and 17. The
    // exposed pung rules out seven pairs, and four pairs cannot serve as one pair and melds.
    const WinCase cases[] = {
        {"leftover tiles", "14 16 21 22 23 25 25 25 35 35 35 36 36", 0x35, "", "", 0, 0},
        {"pairs beside a meld", "11 11 13 13 15 15 17 17 19 19", 0x21, "peng:29", "", 0, 0},
        {"seven pairs need a concealed hand", "11 11 13 13 15 15 17 17 19 19", 0x19, "peng:29", "",
         0, 0},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        auto outcome = judge(logic, c);
        expectOutcome(c, outcome);
        EXPECT_EQ(outcome.cbShort, WIK_NULL) << c.name;
    }
}

TEST(KeptBackTriplets, MustStayWholeInTheWin) {
    // Without a kept triplet this hand wins as 23 23, 22 23 24, 11 11 11, 12 13 14 and 35 35 35.
    // Keeping 23 back takes all three 23s out of play, and the 22 and 24 are left with nothing to
    // join.
    const WinCase kept = {
        "kept back 23", "23 23 23 24 11 11 11 12 13 14 35 35 35", 0x22, "", "23", 0, 0};
    const WinCase open = {
        "nothing kept", "23 23 23 24 11 11 11 12 13 14 35 35 35", 0x22, "", "", CHR_PI_HU, 0};
    const WinCase intact = {
        "kept back 35", "23 23 23 24 11 11 11 12 13 14 35 35 35", 0x22, "", "35", CHR_PI_HU, 0};
    const WinCase kong = {"kept triplet made a kong is skipped",
                          "11 12 13 14 15 16 35 35 35 29",
                          0x29,
                          "gang:23",
                          "23",
                          CHR_PI_HU,
                          0};
    // Three 23s form the kept triplet and the fourth remains free for 23 24 25, so the hand still
    // wins.
    const WinCase four = {"three of a kept four are set aside",
                          "23 23 23 23 24 25 11 12 13 35 35 35 29",
                          0x29,
                          "",
                          "23",
                          CHR_PI_HU,
                          0};
    // The only way to win is 23 23 as the pair and 23 24 25 twice. With three 23s set aside, 23 24
    // 24 25 25 remains, which does not split.
    const WinCase broken = {"a kept four needed as pair and sequences",
                            "23 23 23 23 24 24 25 11 12 13 35 35 35",
                            0x25,
                            "",
                            "23",
                            0,
                            0};
    LocalGameLogic logic;
    for (const WinCase* c : {&kept, &open, &intact}) {
        auto outcome = judge(logic, *c);
        expectOutcome(*c, outcome);
        EXPECT_EQ(outcome.cbShort, WIK_CHI_HU) << c->name;
    }
    for (const WinCase* c : {&kong, &four, &broken}) {
        auto outcome = judge(logic, *c);
        expectOutcome(*c, outcome);
        // The short overload takes no kept tiles, so it reports a win even for the broken hand
        // that the full one refuses.
        EXPECT_EQ(outcome.cbShort, WIK_CHI_HU) << c->name;
    }
}

TEST(WinPatterns, FlagsArePerChair) {
    // Chair 0 is left all-pung by its last full test; chair 1 is not, so only chair 1 still
    // sees the 4-5-6 of a decomposition.
    LocalGameLogic logic;
    // These rows are judged only for the state they leave behind, so their names and expected
    // words stay empty and are not compared.
    const WinCase allPungs = {"", "11 11 11 22 22 22 25 25 25 36 36 36 37", 0x37, "", "", 0, 0};
    const WinCase kaWuXing = {"", "14 16 21 22 23 25 25 25 35 35 35 36 36", 0x15, "", "", 0, 0};
    judge(logic, allPungs, 0);
    judge(logic, kaWuXing, 1);
    tagAnalyseItem item = {};
    // Describes the sequence 14 15 16 by its lowest tile, with the tested 0x15 in the middle.
    item.cbWeaveKind[0] = WIK_LEFT;
    item.cbCenterCard[0] = 0x14;
    EXPECT_FALSE(logic.isKWQ(0, item, 0x15, 0));
    EXPECT_TRUE(logic.isKWQ(0, item, 0x15, 1));
    // A later full test replaces the chair's state: after a hand that is not all pungs, chair 0
    // sees the 4-5-6 again.
    judge(logic, kaWuXing, 0);
    EXPECT_TRUE(logic.isKWQ(0, item, 0x15, 0));
}

TEST(WinPatterns, PatternTestsReadTheirOwnSlots) {
    LocalGameLogic logic;
    tagAnalyseItem item = {};
    item.cbCardEye = 0x29;
    const BYTE cbKinds[4] = {WIK_PENG, WIK_LEFT, WIK_PENG, WIK_GANG};
    const BYTE cbCenters[4] = {0x15, 0x14, 0x35, 0x36};
    for (int k = 0; k < 4; ++k) {
        item.cbWeaveKind[k] = cbKinds[k];
        item.cbCenterCard[k] = cbCenters[k];
    }
    // The first argument splits the slots. With 1, isMSG finds the 0x15 pung in slot 0 and isKWQ
    // the 4-5-6 in slot 1; with 0, isMSG no longer finds the pung, and with 2, isKWQ no longer
    // finds the sequence.
    EXPECT_TRUE(logic.isMSG(1, item, 0x15, 2));
    EXPECT_FALSE(logic.isMSG(0, item, 0x15, 2));
    EXPECT_TRUE(logic.isKWQ(1, item, 0x15, 2));
    EXPECT_FALSE(logic.isKWQ(2, item, 0x15, 2));
    EXPECT_FALSE(logic.isPengPeng(item));
    EXPECT_FALSE(logic.isDaSY(item));
    EXPECT_FALSE(logic.isXiaoSY(item));
    // Slots 2 and 3 hold melds of 35 and 36. Changing the pair from 29 to 37 supplies the third
    // dragon, which is all isXiaoSY was lacking.
    item.cbCardEye = 0x37;
    EXPECT_TRUE(logic.isXiaoSY(item));
}

TEST(WinRefusals, ZeroTileAndUnknownChair) {
    LocalGameLogic logic;
    auto hand = counts("14 16 21 22 23 25 25 25 35 35 35 36 36");
    CChiHuRight main, sub;
    // Filled first, so that the emptiness check after the refusal proves the right was cleared and
    // not merely left alone.
    main.assignmentWithRightData(CHR_PI_HU);
    tw::PreconditionCapture capture;
    EXPECT_EQ(logic.analyseChiHuCard(hand.data(), nullptr, 0, 0, main), WIK_NULL);
    EXPECT_TRUE(main.IsEmpty());
    EXPECT_EQ(logic.analyseChiHuCard(hand.data(), nullptr, 0, 0, main, sub, 0, nullptr, 0),
              WIK_NULL);
    // Each overload must report exactly once. The assertion is fatal because the next lines index
    // into the reports.
    ASSERT_EQ(capture.reports().size(), 2u);
    EXPECT_EQ(capture.reports()[0].expression, "cbCurrentCard != 0");
    EXPECT_EQ(capture.reports()[1].expression, "cbCurrentCard != 0");

    capture.clear();
    // GAME_PLAYER is the first number past the last chair.
    EXPECT_EQ(
        logic.analyseChiHuCard(hand.data(), nullptr, 0, 0x15, main, sub, GAME_PLAYER, nullptr, 0),
        WIK_NULL);
    EXPECT_TRUE(capture.contains("wChairID<GAME_PLAYER"));
    EXPECT_TRUE(sub.IsEmpty());

    capture.clear();
    auto five = melds("peng:11 peng:12 peng:13 peng:14 peng:15");
    // 21 with a tested 21 forms a pair, so the fifth meld is the only thing wrong with this input.
    auto single = counts("21");
    EXPECT_EQ(logic.analyseChiHuCard(single.data(), five.data(), five.size(), 0x21, main, sub, 0,
                                     nullptr, 0),
              WIK_NULL);
    EXPECT_TRUE(capture.contains("cbWeaveCount<=MAX_WEAVE"));

    capture.clear();
    // 0x1A has rank 10, one past the 19 that ends its suit.
    EXPECT_EQ(logic.analyseChiHuCard(hand.data(), nullptr, 0, 0x1A, main), WIK_NULL);
    EXPECT_TRUE(capture.contains("isValidCard(cbCurrentCard)"));
}

}  // namespace
