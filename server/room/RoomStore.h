#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "server/room/HandSettlement.h"
#include "server/storage/Account.h"
#include "server/storage/Database.h"

namespace tw::server {

// What a room keeps in the shared database: each finished hand applied to its users'
// accounts (gold, wins, losses, draws, flees, experience) together with its line in the hand
// history, all in one transaction; and the daily relief. Called on the worker threads.
class RoomStore {
  public:
    explicit RoomStore(Database& database) : m_database(database) {}

    std::optional<Account> account(std::uint32_t userId);
    // The users' accounts after the hand, in chair order. Gold never goes below 0. A journaled
    // hand is closed in the same transaction; one already closed changes nothing.
    std::vector<Account> settle(const HandSettlement& settlement, std::uint16_t roomId,
                                std::int64_t at);
    // Tops the gold up to reliefGold, at most once on a given day and only when it is below:
    // the account after it, or none when no relief is due.
    std::optional<Account> relieve(std::uint32_t userId, std::int64_t reliefGold, std::int64_t day);

  private:
    Database& m_database;
};

}  // namespace tw::server
