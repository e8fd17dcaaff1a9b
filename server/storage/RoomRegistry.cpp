/*
 * Keeps a table of rooms keyed by room id: heartbeat writes a row, listFresh reads the recent ones
 * and remove deletes one. A stale row is not deleted by listFresh, only passed over, and the
 * room's next heartbeat can bring it back. Times come from the callers, so those of heartbeat and
 * listFresh must share a clock and unit.
 */
#include "server/storage/RoomRegistry.h"

namespace tw::server {

void RoomRegistry::heartbeat(const RoomEntry& entry) {
    m_database.transaction([&](SqlConnection& sql) {
        // Apart from the key, the update overwrites every column listed, so a room restarted on
        // another port is listed with the new one.
        sql.execute(
            "INSERT INTO rooms (room_id, name, address, port, kind, online_count, "
            "last_heartbeat_at) VALUES ($1, $2, $3, $4, $5, $6, $7) "
            "ON CONFLICT (room_id) DO UPDATE SET name = excluded.name, "
            "address = excluded.address, port = excluded.port, kind = excluded.kind, "
            "online_count = excluded.online_count, "
            "last_heartbeat_at = excluded.last_heartbeat_at",
            {std::int64_t{entry.id}, entry.name, entry.address, std::int64_t{entry.port},
             std::int64_t{entry.kind}, std::int64_t{entry.onlineCount}, entry.lastHeartbeatAt});
    });
}

std::vector<RoomEntry> RoomRegistry::listFresh(std::int64_t freshSince) {
    const SqlRows rows = m_database.transaction([&](SqlConnection& sql) {
        // The bound is included: with freshSince 1000, heartbeats at 1000 and 1500 are listed and
        // one at 999 is not.
        return sql.execute(
            "SELECT room_id, name, address, port, kind, online_count, last_heartbeat_at "
            "FROM rooms WHERE last_heartbeat_at >= $1 ORDER BY room_id",
            {freshSince});
    });
    std::vector<RoomEntry> entries;
    for (const SqlRow& row : rows) {
        RoomEntry entry;
        entry.id = static_cast<std::uint16_t>(row.integer(0));
        entry.name = row.text(1);
        entry.address = row.text(2);
        entry.port = static_cast<std::uint16_t>(row.integer(3));
        entry.kind = static_cast<std::uint16_t>(row.integer(4));
        entry.onlineCount = static_cast<std::uint32_t>(row.integer(5));
        entry.lastHeartbeatAt = row.integer(6);
        entries.push_back(std::move(entry));
    }
    return entries;
}

void RoomRegistry::remove(std::uint16_t id) {
    m_database.transaction([&](SqlConnection& sql) {
        // An id without a row deletes nothing and is no error.
        sql.execute("DELETE FROM rooms WHERE room_id = $1", {std::int64_t{id}});
    });
}

}  // namespace tw::server
