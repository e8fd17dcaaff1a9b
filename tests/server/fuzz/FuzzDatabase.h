#pragma once

#include <memory>
#include <string>

#include "server/core/Clock.h"
#include "server/storage/Database.h"

// The database a role fuzz target starts from: in memory, with the accounts 1 to 3 ("fuzz1",
// "fuzz2", "fuzz3", password digest kDigest, cheap hashes) and two rooms in the registry, so
// that stored inputs can log on, list rooms and sit down.
namespace fuzz_database {

inline constexpr const char* kDigest = "0123456789abcdef0123456789abcdef";

std::unique_ptr<tw::server::Database> open(const tw::server::Clock& clock);
// Log lines (the server's and the engine's) go nowhere (a fuzz run would print millions),
// unless TW_FUZZ_LOG is set (to follow one input).
void quietLog();

}  // namespace fuzz_database
