#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace tw::server {

// How long a role's handlers take per packet, as a histogram cheap enough to count every
// packet on the I/O thread: exact below 16 ns, above that 16 buckets per doubling, so a
// quantile read off the buckets is at most 1/16 above the true one. Used on one thread.
class HandlingTimes {
  public:
    void record(std::chrono::nanoseconds duration);

    std::uint64_t count() const { return m_nCount; }
    // The upper edge of the bucket holding the q-th quantile (0 < q <= 1), or the longest
    // time when that is less; 0 when empty.
    std::chrono::nanoseconds quantile(double q) const;
    std::chrono::nanoseconds longest() const { return m_longest; }
    // "N packets, p50 A µs, p99 B µs, p99.9 C µs, max D µs".
    std::string summary() const;

  private:
    static constexpr int kSubBits = 4;
    static constexpr int kPerDoubling = 1 << kSubBits;
    static constexpr int kBuckets = (64 - kSubBits + 1) * kPerDoubling;

    static int bucketOf(std::uint64_t nanoseconds);
    static std::uint64_t upperEdgeOf(int bucket);

    std::array<std::uint64_t, kBuckets> m_counts{};
    std::uint64_t m_nCount = 0;
    std::chrono::nanoseconds m_longest{0};
};

}  // namespace tw::server
