/*
 * Counts durations in a fixed array of buckets that widen as the values grow, and reads quantiles
 * back by adding up the counts from the lowest bucket. The two directions agree only while
 * upperEdgeOf() inverts bucketOf(), so they have to change together. The longest duration is kept
 * exactly beside the buckets.
 */
#include "server/core/HandlingTimes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace tw::server {

// Below kPerDoubling each value has its own bucket; above, a value's bucket is its highest
// bit (the doubling) and the kSubBits bits below it.
int HandlingTimes::bucketOf(std::uint64_t nanoseconds) {
    if (nanoseconds < kPerDoubling) return static_cast<int>(nanoseconds);
    // For 100 ns the highest bit is 6 and the shift 2; 100 >> 2 is 25, whose low four bits give 9,
    // so the bucket is 3 * 16 + 9 = 57. It holds 100 to 103, and upperEdgeOf(57) gives 26 << 2 =
    // 104.
    const int highest = std::bit_width(nanoseconds) - 1;
    const int shift = highest - kSubBits;
    const int sub = static_cast<int>((nanoseconds >> shift) & (kPerDoubling - 1));
    return (shift + 1) * kPerDoubling + sub;
}

std::uint64_t HandlingTimes::upperEdgeOf(int bucket) {
    if (bucket < kPerDoubling) return static_cast<std::uint64_t>(bucket) + 1;
    const int shift = bucket / kPerDoubling - 1;
    const std::uint64_t sub = static_cast<std::uint64_t>(bucket % kPerDoubling);
    return (kPerDoubling + sub + 1) << shift;
}

void HandlingTimes::record(std::chrono::nanoseconds duration) {
    // A negative duration counts as 0; converted to unsigned it would land among the largest.
    const std::uint64_t nanoseconds = duration.count() > 0 ? duration.count() : 0;
    ++m_counts[bucketOf(nanoseconds)];
    ++m_nCount;
    if (duration > m_longest) m_longest = duration;
}

std::chrono::nanoseconds HandlingTimes::quantile(double q) const {
    if (m_nCount == 0) return std::chrono::nanoseconds(0);
    // A hair below q, so that 0.99 of 1000 is rank 990 whatever the rounding of 0.99.
    const auto rank =
        static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(m_nCount) - 1e-9));
    std::uint64_t seen = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        seen += m_counts[bucket];
        // Without seen > 0, a rank of 0 would match an empty first bucket.
        if (seen >= rank && seen > 0) {
            const std::chrono::nanoseconds edge(static_cast<std::int64_t>(upperEdgeOf(bucket)));
            return std::min(edge, m_longest);
        }
    }
    return m_longest;
}

std::string HandlingTimes::summary() const {
    auto micros = [](std::chrono::nanoseconds d) { return static_cast<double>(d.count()) / 1e3; };
    char line[160];
    std::snprintf(line, sizeof line,
                  "%llu packets, p50 %.1f µs, p99 %.1f µs, p99.9 %.1f µs, max %.1f µs",
                  static_cast<unsigned long long>(m_nCount), micros(quantile(0.5)),
                  micros(quantile(0.99)), micros(quantile(0.999)), micros(m_longest));
    return line;
}

}  // namespace tw::server
