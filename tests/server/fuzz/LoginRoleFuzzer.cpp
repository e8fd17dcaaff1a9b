// libFuzzer target: client bytes through the server's packet stream into the login role's
// handler (logins, registrations, the room list, refusals, the back-off), with the decisions
// on a worker thread over an in-memory database. The input is a RoleScript.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "server/login/LoginHandler.h"
#include "tests/server/fuzz/FuzzDatabase.h"
#include "tests/server/fuzz/RoleScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz_database::quietLog(), true);
    (void)quiet;
    RoleScript script;
    const auto database = fuzz_database::open(script.clock());
    tw::server::LoginSettings settings;
    settings.hashCost = tw::server::PasswordHasher::Cost::Least;
    tw::server::LoginService service(*database, settings, script.clock());
    std::atomic<int> inProgress{0};
    script.setRole(
        [&](const std::shared_ptr<tw::server::Connection>& connection) {
            return std::make_unique<tw::server::LoginHandler>(connection, service, script.workers(),
                                                              inProgress);
        },
        [&] { return inProgress.load(); }, nullptr);
    script.play(data, size);
    script.finish();
    return 0;
}
