#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// SHA-256 digests (on the processor's SHA extensions where it has them, else libsodium's
// crypto_hash_sha256) and the lower-case hex text they and the
// hand seeds are written in: the fair shuffle's random stream, the room's commitment to a
// seed, and the records that carry both.
using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::span<const std::uint8_t> bytes);

std::string toHex(std::span<const std::uint8_t> bytes);
// The bytes of an even-length hex text (either case); nothing for any other character.
std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text);

}  // namespace tw
