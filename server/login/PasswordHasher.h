#pragma once

#include <string>
#include <string_view>

namespace tw::server {

// Argon2id over the password digest the protocol carries, with libsodium's interactive
// limits: what is stored is the hash string (algorithm, limits, salt and hash), never the
// digest. Hashing takes tens of milliseconds and 64 MiB, so it runs on the worker threads,
// never on a role's I/O thread. Thread-safe.
class PasswordHasher {
  public:
    // Initialises libsodium; throws std::runtime_error when it cannot.
    PasswordHasher();

    // Throws std::runtime_error when the memory for the hash cannot be had.
    std::string hash(std::string_view digest) const;
    bool verify(const std::string& stored, std::string_view digest) const;
    // Costs what a verify costs, for a name that has no account: the answer to a wrong name
    // then takes as long as the answer to a wrong password.
    void verifyNothing(std::string_view digest) const;

  private:
    std::string m_decoy;
};

}  // namespace tw::server
