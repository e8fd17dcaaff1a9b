/*
 * Wraps libsodium's password hashing strings: hash makes one and verify checks a digest against
 * one. The constructor must start the library first, then prepares a decoy hash that verifyNothing
 * uses.
 */
#include "server/login/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

namespace tw::server {

PasswordHasher::PasswordHasher(Cost cost) : m_cost(cost) {
    // Only a negative result is a failure; libsodium returns 1 when it is already initialised.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    unsigned char seed[16];
    randombytes_buf(seed, sizeof(seed));
    char hex[sizeof(seed) * 2 + 1];
    sodium_bin2hex(hex, sizeof(hex), seed, sizeof(seed));
    // Random text of 32 hex digits, the shape of a real digest. m_cost must be set by now, since
    // hash reads it.
    m_decoy = hash(hex);
}

std::string PasswordHasher::hash(std::string_view digest) const {
    char out[crypto_pwhash_STRBYTES];
    const bool least = m_cost == Cost::Least;
    const auto operations = least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto memory = least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // Each call draws a new salt, so equal digests give different strings and only verify can
    // compare them.
    if (crypto_pwhash_str_alg(out, digest.data(), digest.size(), operations, memory,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return out;
}

bool PasswordHasher::verify(const std::string& stored, std::string_view digest) const {
    if (stored.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(stored.c_str(), digest.data(), digest.size()) == 0;
}

void PasswordHasher::verifyNothing(std::string_view digest) const { verify(m_decoy, digest); }

}  // namespace tw::server
