/*
 * Computes SHA-256 digests and converts bytes to and from hex text. A digest is first tried on the
 * processor's instructions, and libsodium takes over when that path answers false.
 */
#include "Classes/rules/Sha256.h"

#include <sodium.h>

#include "Classes/rules/Sha256Instructions.h"

namespace tw {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Negative, so that a bad character can't be confused with the digit 0.
    return -1;
}

}  // namespace

Sha256Digest sha256(std::span<const std::uint8_t> bytes) {
    Sha256Digest digest{};
    if (sha256WithInstructions(bytes, digest.data())) return digest;
    // sodium_init is idempotent and thread-safe; the hash needs no more than that.
    static const int initialised = sodium_init();
    (void)initialised;
    crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
    return digest;
}

std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text) {
    // Empty text passes this test and gives an empty vector, not nullopt.
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first character is the high nibble: "4f" gives 4 * 16 + 15 = 79.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

}  // namespace tw
