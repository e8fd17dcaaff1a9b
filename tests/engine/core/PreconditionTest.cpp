/*
 * Checks that a failed TW_PRECONDITION yields false, is recorded by PreconditionCapture and is
 * logged once, while one that holds leaves no trace.
 */
#include <gtest/gtest.h>

#include "engine/core/Precondition.h"
#include "tests/support/LogCapture.h"

namespace {

// The macro does not stop the program: it hands back the condition's result, so the caller chooses
// its own way out.
int guardedHalf(int value) {
    if (!TW_PRECONDITION("Classes/Example", value % 2 == 0)) return -1;
    return value / 2;
}

TEST(Precondition, ReportNamesSourceFunctionAndExpressionAndIsLogged) {
    tw::testing::LogCapture log;
    tw::PreconditionCapture capture;
    EXPECT_EQ(guardedHalf(4), 2);
    EXPECT_TRUE(capture.reports().empty());
    EXPECT_EQ(guardedHalf(3), -1);
    const std::vector<std::string> lines = log.lines();

    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].source, "Classes/Example");
    EXPECT_EQ(capture.reports()[0].function, "guardedHalf");
    EXPECT_TRUE(capture.contains("value % 2 == 0"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "precondition failed: Classes/Example guardedHalf: value % 2 == 0");
}

}  // namespace
