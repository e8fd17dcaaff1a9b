/*
 * Random numbers come from one mutex-guarded state with two sources: a buffer refilled from
 * getrandom and a seedable mt19937_64. Each draw picks its source by the seeded flag under the
 * lock, so a switch takes effect at the next draw on whichever thread.
 */
#include "engine/core/Random.h"

#include <sys/random.h>

#include <array>
#include <cstring>
#include <mutex>
#include <random>

namespace tw {

namespace {

struct RandomState {
    std::mutex mutex;
    bool seeded = false;
    std::mt19937_64 seededEngine;
    std::array<std::uint32_t, 64> strongBuffer{};
    // Starts at the buffer's size, so the first draw fills it.
    std::size_t strongNext = 64;

    std::uint32_t nextStrong() {
        if (strongNext == strongBuffer.size()) {
            auto* bytes = reinterpret_cast<unsigned char*>(strongBuffer.data());
            std::size_t filled = 0;
            const std::size_t total = sizeof(strongBuffer);
            // getrandom may deliver fewer bytes than asked, so each call continues where the last
            // one ended.
            while (filled < total) {
                ssize_t got = getrandom(bytes + filled, total - filled, 0);
                if (got > 0) filled += static_cast<std::size_t>(got);
            }
            strongNext = 0;
        }
        return strongBuffer[strongNext++];
    }
};

RandomState& state() {
    static RandomState s;
    return s;
}

}  // namespace

std::uint32_t random32() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.seeded) return static_cast<std::uint32_t>(s.seededEngine() >> 32);
    return s.nextStrong();
}

// Zero is tested first because a remainder by 0 is undefined; no number is drawn then.
std::uint32_t randomBelow(std::uint32_t bound) { return bound == 0 ? 0 : random32() % bound; }

void seedRandom(std::uint64_t seed) {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.seeded = true;
    s.seededEngine.seed(seed);
}

void useStrongRandom() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.seeded = false;
}

bool isRandomSeeded() {
    RandomState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.seeded;
}

}  // namespace tw
