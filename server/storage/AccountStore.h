#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/storage/Account.h"
#include "server/storage/Database.h"

namespace tw::server {

// The accounts of the database: created by a registration, found by name (by its key,
// AccountName) or id, stamped at each login. Each call is one transaction.
class AccountStore {
  public:
    // Game numbers are the user id plus this, so they never look like small ids.
    static constexpr std::uint32_t kGameNumberBase = 100000;

    explicit AccountStore(Database& database) : m_database(database) {}

    // The new account, or none when the name (by its key) is taken; the existing account is
    // then left exactly as it was.
    std::optional<Account> create(const NewAccount& account);
    std::optional<Account> findByName(std::string_view name);
    std::optional<Account> findById(std::uint32_t userId);
    void recordLogin(std::uint32_t userId, std::int64_t at);

  private:
    Database& m_database;
};

}  // namespace tw::server
