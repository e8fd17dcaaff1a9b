#include <gtest/gtest.h>

#include "Classes/rules/CChiHuRight.h"
#include "Classes/rules/LocalGameLogic.h"
#include "engine/core/Precondition.h"

namespace {

DWORD word(const CChiHuRight& right) {
    DWORD dwRight = 0xDEADBEEF;
    right.GetRightData(&dwRight, 1);
    return dwRight;
}

CChiHuRight& holding(CChiHuRight& right, DWORD dwRight) {
    return right.assignmentWithRightData(dwRight);
}

TEST(ChiHuRight, StartsEmpty) {
    CChiHuRight right;
    EXPECT_TRUE(right.IsEmpty());
    EXPECT_EQ(word(right), 0u);
}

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
    holding(right, ~DWORD{0x82});
    EXPECT_EQ(word(right), 0x82u);
}

TEST(ChiHuRight, RefusesValuesThatAreNeitherValidNorInverted) {
    CChiHuRight right;
    holding(right, 0x182);
    tw::PreconditionCapture capture;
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
    const DWORD dwIn[2] = {0x401, 0x5};
    EXPECT_TRUE(right.SetRightData(dwIn, 1));
    EXPECT_EQ(word(right), 0x401u);

    tw::PreconditionCapture capture;
    EXPECT_FALSE(right.SetRightData(dwIn, 2));
    EXPECT_TRUE(capture.contains("cbRightCount <= CountArray(m_dwRight)"));
    EXPECT_EQ(word(right), 0x401u);

    DWORD dwOut = 0xAB;
    EXPECT_EQ(right.GetRightData(&dwOut, 0), 0);
    EXPECT_TRUE(capture.contains("cbMaxCount >= CountArray(m_dwRight)"));
    EXPECT_EQ(dwOut, 0xABu);
}

struct ActionRankCase {
    BYTE cbAction;
    BYTE cbRank;
};

TEST(ActionRank, OrdersWinKongPungSequence) {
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
        EXPECT_EQ(word(right), c.dwRight);
    }
}

}  // namespace
