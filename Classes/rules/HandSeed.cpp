/*
 * Makes a hand's seed, drawn at random or parsed from hex, and hashes it with the table and hand
 * number; shifts fix the byte order on any machine.
 */
#include "Classes/rules/HandSeed.h"

#include <vector>

#include "engine/core/Random.h"

HandSeed HandSeed::fresh() {
    HandSeed seed;
    for (std::size_t i = 0; i < seed.bytes.size(); i += 4) {
        const std::uint32_t word = tw::random32();
        for (std::size_t k = 0; k < 4; ++k) {
            // Highest byte first: 0x11223344 is stored as 11 22 33 44.
            seed.bytes[i + k] = static_cast<std::uint8_t>(word >> (24 - 8 * k));
        }
    }
    return seed;
}

std::optional<HandSeed> HandSeed::fromHex(std::string_view text) {
    const auto bytes = tw::fromHex(text);
    HandSeed seed;
    // The null test must precede the size test, which dereferences the result.
    if (!bytes || bytes->size() != seed.bytes.size()) return std::nullopt;
    std::copy(bytes->begin(), bytes->end(), seed.bytes.begin());
    return seed;
}

tw::Sha256Digest handCommitment(const HandSeed& seed, WORD wTableID, DWORD dwHandNumber) {
    std::vector<std::uint8_t> message(seed.bytes.begin(), seed.bytes.end());
    message.push_back(static_cast<std::uint8_t>(wTableID >> 8));
    message.push_back(static_cast<std::uint8_t>(wTableID));
    // Hand 258 appends 00 00 01 02, ending a fixed 38-byte message.
    for (int shift = 24; shift >= 0; shift -= 8) {
        message.push_back(static_cast<std::uint8_t>(dwHandNumber >> shift));
    }
    return tw::sha256(message);
}
