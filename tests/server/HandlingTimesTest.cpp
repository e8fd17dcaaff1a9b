#include <gtest/gtest.h>

#include <cstdint>

#include "server/core/HandlingTimes.h"

namespace {

using std::chrono::nanoseconds;
using tw::server::HandlingTimes;

TEST(HandlingTimes, NothingRecordedGivesZero) {
    HandlingTimes times;
    EXPECT_EQ(times.count(), 0u);
    EXPECT_EQ(times.quantile(0.5), nanoseconds(0));
    EXPECT_EQ(times.quantile(1.0), nanoseconds(0));
    EXPECT_EQ(times.summary(), "0 packets, p50 0.0 µs, p99 0.0 µs, p99.9 0.0 µs, max 0.0 µs");
}

// Two values a little apart: the quantile of the lower lies above it by at most a sixteenth
// (plus the 1 ns of the exact buckets), around every doubling and far out; no quantile
// passes the longest time.
TEST(HandlingTimes, AQuantileIsAtMostASixteenthAboveTheValue) {
    for (std::int64_t value :
         {0LL, 1LL, 15LL, 16LL, 17LL, 31LL, 32LL, 33LL, 1000LL, 1023LL, 1024LL, 1025LL, 65535LL,
          999'999LL, 1'000'000LL, 123'456'789LL, 60'000'000'000LL, (1LL << 62) + 12345}) {
        SCOPED_TRACE(value);
        HandlingTimes times;
        times.record(nanoseconds(value));
        times.record(nanoseconds(value + value / 8 + 2));
        const std::int64_t got = times.quantile(0.5).count();
        EXPECT_GT(got, value);
        EXPECT_LE(got, value + value / 16 + 1);
        EXPECT_EQ(times.quantile(1.0), times.longest());
        EXPECT_EQ(times.longest(), nanoseconds(value + value / 8 + 2));
    }
}

// What share of slow packets the tail figures show: 1 in 100 moves p99.9 but not p99,
// 1 in 1000 moves neither.
TEST(HandlingTimes, TheTailQuantilesShowTheirShareOfSlowPackets) {
    struct Case {
        int nSlow;
        bool p99Slow;
        bool p999Slow;
    };
    const nanoseconds fast(1000), slow(1'000'000'000);
    for (const Case& c : {Case{1, false, false}, Case{10, false, true}, Case{11, true, true}}) {
        SCOPED_TRACE(c.nSlow);
        HandlingTimes times;
        for (int i = 0; i < 1000 - c.nSlow; ++i) times.record(fast);
        for (int i = 0; i < c.nSlow; ++i) times.record(slow);
        EXPECT_EQ(times.count(), 1000u);
        EXPECT_LT(times.quantile(0.5), 2 * fast);
        EXPECT_EQ(times.quantile(0.99) > slow / 2, c.p99Slow);
        EXPECT_EQ(times.quantile(0.999) > slow / 2, c.p999Slow);
        EXPECT_EQ(times.longest(), slow);
    }
}

TEST(HandlingTimes, EvenlySpreadTimesGiveTheirQuantiles) {
    HandlingTimes times;
    for (int micros = 1; micros <= 10000; ++micros) times.record(nanoseconds(micros * 1000));
    for (const auto& [q, expected] :
         {std::pair{0.5, 5000'000LL}, std::pair{0.99, 9900'000LL}, std::pair{0.999, 9990'000LL}}) {
        SCOPED_TRACE(q);
        EXPECT_GE(times.quantile(q).count(), expected);
        EXPECT_LE(times.quantile(q).count(), expected + expected / 16 + 1);
    }
    EXPECT_EQ(times.summary().substr(0, 14), "10000 packets,");
}

}  // namespace
