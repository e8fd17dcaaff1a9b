#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Classes/rules/RuleTypes.h"
#include "Classes/rules/Sha256.h"

// The random value a hand is dealt from: 32 bytes, from which the fair shuffle derives the
// whole dealing order. The table draws one per hand (from the program's random source, so a
// seeded run repeats) unless it is given one; the room commits to it before the deal by its
// SHA-256 with the table and hand number, and reveals it after the hand, so a player can
// check that the tiles seen were the ones the seed deals.
struct HandSeed {
    std::array<std::uint8_t, 32> bytes{};

    static HandSeed fresh();
    // 64 hex digits, or nothing.
    static std::optional<HandSeed> fromHex(std::string_view text);
    std::string hex() const { return tw::toHex(bytes); }

    bool operator==(const HandSeed&) const = default;
};

// SHA-256 of the 32 seed bytes, then the table id (2 bytes) and the hand number (4 bytes),
// both big-endian: what the room announces before the deal.
tw::Sha256Digest handCommitment(const HandSeed& seed, WORD wTableID, DWORD dwHandNumber);
