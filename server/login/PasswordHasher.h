#pragma once

#include <string>
#include <string_view>

namespace tw::server {

// Argon2id over the password digest the protocol carries, with libsodium's interactive
// limits: what is stored is the hash string (algorithm, limits, salt and hash), never the
// digest. Hashing takes tens of milliseconds and 64 MiB, so it runs on the worker threads,
// never on a role's I/O thread. A stored hash is checked with the limits it names, whatever
// the cost of new hashes. Thread-safe.
class PasswordHasher {
  public:
    // What a new hash costs. Least (libsodium's minimum limits) makes weak hashes in
    // microseconds: for tests and fuzzing only, never a setting of a running server.
    enum class Cost { Interactive, Least };

    // Initialises libsodium; throws std::runtime_error when it cannot.
    explicit PasswordHasher(Cost cost = Cost::Interactive);

    // Throws std::runtime_error when the memory for the hash cannot be had.
    std::string hash(std::string_view digest) const;
    bool verify(const std::string& stored, std::string_view digest) const;
    // Costs what a verify costs, for a name that has no account: the answer to a wrong name
    // then takes as long as the answer to a wrong password.
    void verifyNothing(std::string_view digest) const;

  private:
    Cost m_cost;
    std::string m_decoy;
};

}  // namespace tw::server
