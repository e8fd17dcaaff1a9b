/*
 * Fills a database with one account per name, each holding a cheap Argon2id hash of the digest at
 * the same index.
 */
#include "bench/load/AccountSeed.h"

#include <sodium.h>

#include <stdexcept>

#include "server/storage/AccountStore.h"
#include "server/storage/Database.h"

namespace {

std::string cheapHash(const std::string& digest) {
    // libsodium writes a zero-terminated string that carries its own salt and limits, so it
    // converts directly to std::string and can be verified without further settings.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, digest.data(), digest.size(), crypto_pwhash_OPSLIMIT_MIN,
                              crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("cannot hash a bot's digest");
    }
    return out;
}

}  // namespace

// digests must be at least as long as names, since both are read with one index.
void seedAccounts(const std::string& databaseUrl, const std::vector<std::string>& names,
                  const std::vector<std::string>& digests, long gold) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    const auto database = tw::server::Database::open(databaseUrl);
    tw::server::AccountStore accounts(*database);
    for (std::size_t i = 0; i < names.size(); ++i) {
        tw::server::NewAccount account;
        account.name = names[i];
        account.passwordHash = cheapHash(digests[i]);
        // Faces run from 0 to 89 and genders alternate 1, 2, so account 91 (i = 90) gets face 0
        // and gender 1 again.
        account.face = static_cast<int>(i % 90);
        account.gender = 1 + static_cast<int>(i % 2);
        account.gold = gold;
        accounts.create(account);
    }
}
