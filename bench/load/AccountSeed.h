#pragma once

#include <string>
#include <vector>

// Accounts for the load's bots, made in the server's database before the server starts. Their
// Argon2id hashes use libsodium's smallest limits, so that ten thousand logins and room
// logons measure the room, not the password hash (which the login benchmark measures).
// Throws when the database or the hashing fails.
void seedAccounts(const std::string& databaseUrl, const std::vector<std::string>& names,
                  const std::vector<std::string>& digests, long gold);
