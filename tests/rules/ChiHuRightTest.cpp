/*
 * Checks the set of win rights, a single DWORD of flag bits, and what is derived from it. The
 * first tests cover the bit operations, including how an argument with its top bits set is read as
 * an inverted mask, and which values are refused without changing the set. The later ones compare
 * the ranks LocalGameLogic gives to actions and win shapes with fixed numbers, and the labels and
 * multipliers of ChiHuRightCatalog with those ranks.
 */
#include <gtest/gtest.h>

#include "Classes/rules/CChiHuRight.h"
#include "Classes/rules/ChiHuRightCatalog.h"
#include "Classes/rules/LocalGameLogic.h"
#include "engine/core/Precondition.h"

namespace {

// Starts from a non-zero pattern, so an empty set reads as 0 only if GetRightData really wrote the
// word.
DWORD word(const CChiHuRight& right) {
    DWORD dwRight = 0xDEADBEEF;
    right.GetRightData(&dwRight, 1);
    return dwRight;
}

// Loads a value and returns the same set, which lets a test chain the operation it checks.
CChiHuRight& holding(CChiHuRight& right, DWORD dwRight) {
    return right.assignmentWithRightData(dwRight);
}

TEST(ChiHuRight, StartsEmpty) {
    CChiHuRight right;
    EXPECT_TRUE(right.IsEmpty());
    EXPECT_EQ(word(right), 0u);
}

// Valid means that the top four bits are clear. ~0x80 is 0xFFFFFF7F, which fails this test, and
// that is how the operations below recognise an inverted mask.
TEST(ChiHuRight, ValidRightsHaveTheirTopBitsClear) {
    EXPECT_TRUE(CChiHuRight::IsValidRight(0));
    EXPECT_TRUE(CChiHuRight::IsValidRight(0x0FFFFFFF));
    EXPECT_FALSE(CChiHuRight::IsValidRight(0x10000000));
    EXPECT_FALSE(CChiHuRight::IsValidRight(~DWORD{0x80}));
}

struct OperationCase {
    const char* name;
    DWORD dwStart;
    DWORD dwArgument;
    DWORD dwAfter;
};

TEST(ChiHuRight, AndEqualKeepsCommonBitsAndInvertedClears) {
    // An inverted argument removes the bits of its complement: 0x182 and ~0x80 leaves 0x102. Its
    // own top bits do no harm, as the set never holds bits there.
    const OperationCase cases[] = {
        {"plain and", 0x182, 0x102, 0x102},
        {"inverted clears its complement", 0x182, ~DWORD{0x80}, 0x102},
        {"inverted of nothing keeps all", 0x182, ~DWORD{0}, 0x182},
    };
    for (const auto& c : cases) {
        CChiHuRight right;
        holding(right, c.dwStart).andEqualWithRightData(c.dwArgument);
        EXPECT_EQ(word(right), c.dwAfter) << c.name;
    }
}

TEST(ChiHuRight, OrEqualAddsValidBitsOnly) {
    // Or ignores an argument that is not valid as a whole: 0x10000001 does not even add its low
    // bit.
    const OperationCase cases[] = {
        {"plain or", 0x100, 0x81, 0x181},
        {"inverted changes nothing", 0x100, ~DWORD{0x80}, 0x100},
        {"invalid changes nothing", 0x100, 0x10000001, 0x100},
    };
    for (const auto& c : cases) {
        CChiHuRight right;
        holding(right, c.dwStart).orEqualWithRightData(c.dwArgument);
        EXPECT_EQ(word(right), c.dwAfter) << c.name;
    }
}

TEST(ChiHuRight, AssignmentOfAnInvertedValueTakesTheComplementsBits) {
    CChiHuRight right;
    // Assignment stores the complement of an inverted value, so ~0x82 is kept as 0x82. Callers
    // cannot store an inverted mask as such.
    holding(right, ~DWORD{0x82});
    EXPECT_EQ(word(right), 0x82u);
}

TEST(ChiHuRight, RefusesValuesThatAreNeitherValidNorInverted) {
    CChiHuRight right;
    holding(right, 0x182);
    tw::PreconditionCapture capture;
    // 0x10000000 has a top bit set, and so does its complement 0xEFFFFFFF, so it is neither valid
    // nor inverted. The call reports the failed check on the complement and leaves the set at
    // 0x182.
    right.assignmentWithRightData(0x10000000);
    right.andEqualWithRightData(0x20000001);
    EXPECT_EQ(word(right), 0x182u);
    ASSERT_EQ(capture.reports().size(), 2u);
    EXPECT_EQ(capture.reports()[0].expression, "IsValidRight( ~dwRight )");
    EXPECT_EQ(capture.reports()[1].expression, "IsValidRight( ~dwRight )");
    EXPECT_EQ(capture.reports()[0].source, "Classes/LocalGameLogic");
}

TEST(ChiHuRight, AndWithAndOrWithMakeNewSets) {
    CChiHuRight right;
    holding(right, 0x82);
    // The With forms return a separate set and leave the original at 0x82. The new set starts with
    // one reference.
    auto both = right.andWithRightData(0x02);
    auto either = right.orWithRightData(0x100);
    EXPECT_EQ(word(*both), 0x02u);
    EXPECT_EQ(word(*either), 0x182u);
    EXPECT_EQ(word(right), 0x82u);
    EXPECT_EQ(both->getReferenceCount(), 1u);
}

TEST(ChiHuRight, ComparesWithValuesAndSets) {
    CChiHuRight empty;
    CChiHuRight kaWuXing;
    holding(kaWuXing, CHR_KA_WU_XING);
    CChiHuRight same;
    holding(same, CHR_KA_WU_XING);
    EXPECT_TRUE(empty.isEqualRightWithData(0));
    EXPECT_FALSE(kaWuXing.isEqualRightWithData(0));
    EXPECT_TRUE(kaWuXing.isNotEqualRightWithData(0));
    EXPECT_TRUE(kaWuXing.isEqualRightWithRight(same));
    EXPECT_TRUE(kaWuXing.isNotEqualRightWithRight(empty));
    EXPECT_FALSE(kaWuXing.isNotEqualRightWithRight(same));
}

TEST(ChiHuRight, SetEmptyClearsTheWord) {
    CChiHuRight right;
    holding(right, 0x7FF).SetEmpty();
    EXPECT_TRUE(right.IsEmpty());
}

TEST(ChiHuRight, CopiesWordsInAndOut) {
    CChiHuRight right;
    // One word more than the set can hold. The second call below must refuse both words instead of
    // storing the first.
    const DWORD dwIn[2] = {0x401, 0x5};
    EXPECT_TRUE(right.SetRightData(dwIn, 1));
    EXPECT_EQ(word(right), 0x401u);

    tw::PreconditionCapture capture;
    EXPECT_FALSE(right.SetRightData(dwIn, 2));
    EXPECT_TRUE(capture.contains("cbRightCount <= CountArray(m_dwRight)"));
    EXPECT_EQ(word(right), 0x401u);

    DWORD dwOut = 0xAB;
    // With no room offered, the call reports, returns 0 and leaves the caller's word untouched.
    EXPECT_EQ(right.GetRightData(&dwOut, 0), 0);
    EXPECT_TRUE(capture.contains("cbMaxCount >= CountArray(m_dwRight)"));
    EXPECT_EQ(dwOut, 0xABu);
}

struct ActionRankCase {
    BYTE cbAction;
    BYTE cbRank;
};

TEST(ActionRank, OrdersWinKongPungSequence) {
    // The highest action present decides: 0x48 holds 0x40 and 0x08 and ranks 4, though 0x08 alone
    // ranks 2. The bit 0x20 adds nothing, so 0x28 ranks as 0x08 does, and 0x20 alone ranks 0.
    const ActionRankCase cases[] = {
        {0x48, 4}, {0x40, 4}, {0x18, 3}, {0x30, 3}, {0x08, 2}, {0x28, 2},
        {0x01, 1}, {0x02, 1}, {0x04, 1}, {0x20, 0}, {0x00, 0},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        EXPECT_EQ(logic.getUserActionRank(c.cbAction), c.cbRank) << std::hex << int(c.cbAction);
    }
}

struct ChiHuRankCase {
    DWORD dwRight;
    WORD wRank;
};

TEST(ChiHuRank, IsTheMultiplierOfTheLowestShapeBit) {
    // A word without a shape bit gives 1, so the rank can be used as a factor even for CHR_ZI_MO
    // alone. With two shapes the lower bit wins: 4, not 128, in the last row.
    const ChiHuRankCase cases[] = {
        {0, 1},
        {CHR_PI_HU, 1},
        {CHR_PENG_PENG, 2},
        {CHR_QI_DUI, 4},
        {CHR_HAO_HUA_QI_DUI, 8},
        {CHR_CHAO_HAO_HUA_QI_DUI, 32},
        {CHR_CHAO_CHAO_HAO_HUA_QI_DUI, 128},
        {CHR_ZI_MO, 1},
        {CHR_PENG_PENG | CHR_ZI_MO, 2},
        {CHR_QI_DUI | CHR_CHAO_CHAO_HAO_HUA_QI_DUI, 4},
    };
    LocalGameLogic logic;
    for (const auto& c : cases) {
        CChiHuRight right;
        holding(right, c.dwRight);
        EXPECT_EQ(logic.getChiHuActionRank(right), c.wRank) << std::hex << c.dwRight;
        // Ranking must not use up the bits of the set it is given.
        EXPECT_EQ(word(right), c.dwRight);
    }
}

// Expected labels for one pair of words. dwSubFactor is the product of the sub multipliers alone;
// the main shape's multiplier is not part of it.
struct LabelCase {
    DWORD dwMain;
    DWORD dwSub;
    std::vector<std::string> labels;
    DWORD dwSubFactor;
};

TEST(RightLabels, MainShapeFirstThenSubBitsInOrder) {
    // Sub labels follow bit order, not the order written here, and their factors multiply: 4 × 2 =
    // 8 in the second row. With two main shapes only the lower bit is labelled. CHR_ZI_MO and the
    // sub word 0x1040 have no label and leave the factor at 1.
    const LabelCase cases[] = {
        {CHR_PI_HU | CHR_ZI_MO, 0, {"屁胡Ｘ1"}, 1},
        {CHR_PI_HU, CHR_KA_WU_XING | CHR_QING_YI_SE, {"屁胡Ｘ1", "清一色Ｘ4", "卡五星Ｘ2"}, 8},
        {CHR_PENG_PENG | CHR_QI_DUI, CHR_DA_SAN_YUAN, {"碰碰胡Ｘ2", "大三元Ｘ8"}, 8},
        {CHR_CHAO_CHAO_HAO_HUA_QI_DUI,
         CHR_MING_PAI | CHR_BAO_HU,
         {"超超豪华7对Ｘ128", "明牌Ｘ2", "包胡Ｘ2"},
         4},
        {CHR_ZI_MO, 0x1040, {}, 1},
        {CHR_QI_DUI,
         CHR_MING_SI_GUI | CHR_AN_SI_GUI | CHR_SHOU_ZHUA_YI | CHR_GANG_KAI | CHR_XIAO_SAN_YUAN |
             CHR_GANG_SHANG_PAO | CHR_QIANG_GANG,
         {"7对Ｘ4", "明四归Ｘ2", "暗四归Ｘ4", "手抓一Ｘ2", "杠开Ｘ2", "小三元Ｘ4", "杠上炮Ｘ2",
          "抢杠Ｘ2"},
         2 * 4 * 2 * 2 * 4 * 2 * 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> labels;
        // mainLabel returns null when the word has no shape bit, so the result must be tested
        // before it becomes a string.
        if (const char* pszMain = ChiHuRightCatalog::mainLabel(c.dwMain)) labels.push_back(pszMain);
        for (const auto& label : ChiHuRightCatalog::subLabels(c.dwSub)) labels.push_back(label);
        EXPECT_EQ(labels, c.labels) << std::hex << c.dwMain << " " << c.dwSub;
        EXPECT_EQ(ChiHuRightCatalog::subFactor(c.dwSub), c.dwSubFactor) << std::hex << c.dwSub;
    }
}

TEST(RightLabels, MultipliersMatchTheMainRank) {
    LocalGameLogic logic;
    // The catalogue and getChiHuActionRank each hold the multipliers. This loop fails if one is
    // changed without the other.
    for (const auto& entry : ChiHuRightCatalog::mainRights()) {
        CChiHuRight right;
        right.assignmentWithRightData(entry.dwRight);
        EXPECT_EQ(logic.getChiHuActionRank(right), entry.wFactor) << entry.pszLabel;
    }
}

}  // namespace
