// libFuzzer target: client bytes through the server's packet stream into the room role's
// handler and service (logons checked on a worker, seats, the table frame, chat, relief and
// whole hands of game commands on the room's scheduler), with the clock moved by the input.
// The room has three tables over an in-memory database. The input is a RoleScript.
#include <cstddef>
#include <cstdint>

#include "server/room/RoomHandler.h"
#include "tests/server/fuzz/FuzzDatabase.h"
#include "tests/server/fuzz/RoleScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz_database::quietLog(), true);
    (void)quiet;
    RoleScript script;
    const auto database = fuzz_database::open(script.clock());
    tw::server::RoomSettings settings;
    settings.tableCount = 3;
    settings.hashCost = tw::server::PasswordHasher::Cost::Least;
    settings.welcome = "欢迎";
    tw::server::RoomService service(settings, *database, script.context(), script.workers(),
                                    script.clock());
    script.setRole(
        [&](const std::shared_ptr<tw::server::Connection>& connection) {
            return std::make_unique<tw::server::RoomHandler>(connection, service);
        },
        [&] { return service.logonsInProgress(); }, [&] { service.tick(); });
    script.play(data, size);
    script.finish();
    return 0;
}
