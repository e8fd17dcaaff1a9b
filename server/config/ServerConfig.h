#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/core/ConnectionLimits.h"
#include "server/login/LoginSettings.h"
#include "server/room/RoomSettings.h"
#include "server/storage/SyncMode.h"

namespace tw::server {

// Everything the server process is told: where each role listens (an empty address turns
// the role off), the database, the log level, the limits every role applies to its
// connections and the login role's own settings. The defaults serve a game on the same
// machine with nothing set up.
struct ServerConfig {
    std::string loginListen = "127.0.0.1:7601";
    std::string registrationListen = "127.0.0.1:7680";
    // Empty: the SQLite file defaultDatabasePath().
    std::string database;
    // What a power cut may lose (see SyncMode).
    SyncMode databaseSync = SyncMode::Normal;
    std::string logLevel = "info";
    unsigned workers = 2;
    // For tests: the server's clocks run this many times as fast as real time.
    double clockRate = 1.0;
    ConnectionLimits limits;
    LoginSettings login;
    // The first room this process serves (an empty room.listen: none); the flags set it.
    RoomSettings room;
    // Further rooms of the same process, each on its own port with its own id.
    std::vector<RoomSettings> moreRooms;

    // Every room to serve, the first one first.
    std::vector<RoomSettings> rooms() const;
    // An error naming the clash when two rooms share an id or a port.
    std::optional<std::string> checkRooms() const;

    // $XDG_DATA_HOME/tilewright/server.sqlite3, or under ~/.local/share without it.
    static std::string defaultDatabasePath();
    std::string databaseUrl() const { return database.empty() ? defaultDatabasePath() : database; }
};

}  // namespace tw::server
