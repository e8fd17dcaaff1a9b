#include "tests/server/fuzz/FuzzDatabase.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "server/core/ServerLog.h"
#include "server/login/PasswordHasher.h"
#include "server/storage/AccountStore.h"
#include "server/storage/RoomRegistry.h"

namespace fuzz_database {

std::unique_ptr<tw::server::Database> open(const tw::server::Clock& clock) {
    auto database = tw::server::Database::open(":memory:");
    static const std::string hash =
        tw::server::PasswordHasher(tw::server::PasswordHasher::Cost::Least).hash(kDigest);
    tw::server::AccountStore accounts(*database);
    for (const char* name : {"fuzz1", "fuzz2", "fuzz3"}) {
        tw::server::NewAccount account;
        account.name = name;
        account.passwordHash = hash;
        account.gold = 5000;
        account.createdAt = clock.wallMillis();
        accounts.create(account);
    }
    tw::server::RoomRegistry rooms(*database);
    for (std::uint16_t id : {1, 2}) {
        rooms.heartbeat({id, "房间" + std::to_string(id), "127.0.0.1",
                         static_cast<std::uint16_t>(7601 + id), 1, id, clock.wallMillis()});
    }
    return database;
}

void quietLog() {
    if (std::getenv("TW_FUZZ_LOG") != nullptr) return;
    tw::server::ServerLog::setSink([](const std::string&) {});
    // The tables' refusals of bad game commands are logged through the engine's log.
    tw::setLogSink([](const std::string&) {});
}

}  // namespace fuzz_database
