#pragma once

#include <cstdint>

namespace tw {

// The one random source of the program: the shuffle, the first banker, the computer players'
// picks, the cipher's initial key and the screens' random choices all draw from it. By default
// it is the system's strong source (getrandom); seedRandom() makes it a seeded, repeatable
// generator so that a simulator run or a screenshot can be reproduced. Thread-safe.
std::uint32_t random32();

// Uniform in [0, bound) for bound > 0; 0 when bound is 0.
std::uint32_t randomBelow(std::uint32_t bound);

void seedRandom(std::uint64_t seed);
void useStrongRandom();
bool isRandomSeeded();

}  // namespace tw
