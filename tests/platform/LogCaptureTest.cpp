#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace {

// The socket workers log while the test thread reads the collected lines; run under the
// thread sanitizer this shows the collector is safe to share.
TEST(LogCaptureTest, LinesWrittenFromAnotherThreadAreReadSafely) {
    tw::testing::LogCapture log;
    std::thread writer([] {
        for (int i = 0; i < 500; ++i) tw::log("worker line %d", i);
    });
    while (!log.contains("worker line 499")) {
        EXPECT_LE(log.lines().size(), 500u);
    }
    writer.join();
    EXPECT_EQ(log.lines().size(), 500u);
}

}  // namespace
