#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/storage/Database.h"

namespace tw::server {

// One running room server as the login role lists it. `id` is the room's configured server
// id (unique across the whole platform); times are milliseconds since the Unix epoch.
struct RoomEntry {
    std::uint16_t id = 0;
    std::string name;
    std::string address;
    std::uint16_t port = 0;
    std::uint16_t kind = 0;
    std::uint32_t onlineCount = 0;
    std::int64_t lastHeartbeatAt = 0;
};

// The registry of room servers that share the database. Each room role writes its entry
// every few seconds (a heartbeat with its online count); the login role lists the entries
// heard from recently, so a room that stopped or crashed drops out by itself.
class RoomRegistry {
  public:
    explicit RoomRegistry(Database& database) : m_database(database) {}

    // Adds the entry or replaces the one with the same id.
    void heartbeat(const RoomEntry& entry);
    // Entries whose last heartbeat is at `freshSince` or later, by id.
    std::vector<RoomEntry> listFresh(std::int64_t freshSince);
    // A room that stops cleanly takes its entry out at once.
    void remove(std::uint16_t id);

  private:
    Database& m_database;
};

}  // namespace tw::server
