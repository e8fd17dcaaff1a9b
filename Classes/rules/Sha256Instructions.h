#pragma once

#include <cstdint>
#include <span>

namespace tw {

// SHA-256 on the processor's SHA extensions (x86-64 SHA-NI with SSE4.1). The fair shuffle
// hashes a dozen short messages a hand, and the portable hash took about a tenth of a
// simulated hand; with the extensions a block costs a few dozen cycles. Callers ask first
// whether the processor has them, or fall back on the portable hash when it says no.
bool sha256InstructionsAvailable();

// Writes the digest of bytes; false (nothing written) on a processor without the extensions.
bool sha256WithInstructions(std::span<const std::uint8_t> bytes, std::uint8_t digest[32]);

}  // namespace tw
