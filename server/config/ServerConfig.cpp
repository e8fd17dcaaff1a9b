/*
 * Works out what a filled-in configuration leaves open: the database path when none is set, the
 * list of rooms that really listen, and whether those rooms clash. checkRooms builds on rooms(),
 * so a room that is turned off can repeat an id without an error.
 */
#include "server/config/ServerConfig.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "server/config/HostPort.h"

namespace tw::server {

std::string ServerConfig::defaultDatabasePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored like an unset one.
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
    }
    return (base / "tilewright" / "server.sqlite3").string();
}

std::vector<RoomSettings> ServerConfig::rooms() const {
    std::vector<RoomSettings> all;
    if (!room.listen.empty()) all.push_back(room);
    for (const RoomSettings& more : moreRooms) {
        if (!more.listen.empty()) all.push_back(more);
    }
    return all;
}

// Port 0 (a port of the system's choice) may be given to any number of rooms.
std::optional<std::string> ServerConfig::checkRooms() const {
    std::set<std::uint16_t> ids;
    std::set<std::uint16_t> ports;
    for (const RoomSettings& each : rooms()) {
        if (!ids.insert(each.id).second) {
            return "room id " + std::to_string(each.id) + " is given to two rooms";
        }
        const auto address = HostPort::parse(each.listen);
        if (!address) return "room " + std::to_string(each.id) + ": not a HOST:PORT address";
        if (address->port != 0 && !ports.insert(address->port).second) {
            return "port " + std::to_string(address->port) + " is given to two rooms";
        }
    }
    return std::nullopt;
}

}  // namespace tw::server
