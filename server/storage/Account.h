#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tw::server {

// One player's account as stored: identity, looks, the Argon2id hash of the password digest
// (never the digest itself), the score values and the two moments that matter. Names are
// UTF-8; times are milliseconds since the Unix epoch.
struct Account {
    std::uint32_t userId = 0;
    std::uint32_t gameNumber = 0;
    std::string name;
    std::string passwordHash;
    int face = 0;
    int gender = 0;
    std::int64_t gold = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
    std::int64_t draws = 0;
    std::int64_t flees = 0;
    std::int64_t experience = 0;
    std::int64_t createdAt = 0;
    std::optional<std::int64_t> lastLoginAt;
};

// What a registration gives a new account; everything else starts at 0.
struct NewAccount {
    std::string name;
    std::string passwordHash;
    int face = 0;
    int gender = 0;
    std::int64_t gold = 0;
    std::int64_t createdAt = 0;
};

}  // namespace tw::server
