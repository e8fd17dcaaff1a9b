#include "engine/core/Precondition.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

int guardedHalf(int value) {
    if (!TW_PRECONDITION("Classes/Example", value % 2 == 0)) return -1;
    return value / 2;
}

TEST(Precondition, ReportNamesSourceFunctionAndExpressionAndIsLogged) {
    std::vector<std::string> lines;
    auto previous = tw::setLogSink([&](const std::string& line) { lines.push_back(line); });
    tw::PreconditionCapture capture;
    EXPECT_EQ(guardedHalf(4), 2);
    EXPECT_TRUE(capture.reports().empty());
    EXPECT_EQ(guardedHalf(3), -1);
    tw::setLogSink(previous);

    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].source, "Classes/Example");
    EXPECT_EQ(capture.reports()[0].function, "guardedHalf");
    EXPECT_TRUE(capture.contains("value % 2 == 0"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "precondition failed: Classes/Example guardedHalf: value % 2 == 0");
}

}  // namespace
