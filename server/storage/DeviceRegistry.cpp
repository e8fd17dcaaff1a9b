/*
 * Keeps one row per install identifier, written by a single upsert and read back by column
 * position. Each call is one transaction, and the choice between insert and update is left to the
 * database instead of a read followed by a write.
 */
#include "server/storage/DeviceRegistry.h"

namespace tw::server {

void DeviceRegistry::record(const DeviceFacts& facts, std::int64_t at) {
    m_database.transaction([&](SqlConnection& sql) {
        // $6 fills both times of a new row, and the update leaves first_seen_at alone. Calls for
        // one install at 100, 200 and 300 end with first_seen_at 100, last_seen_at 300 and
        // request_count 3.
        sql.execute(
            "INSERT INTO devices (install_id, platform, platform_version, game, game_version, "
            "first_seen_at, last_seen_at, request_count) VALUES ($1, $2, $3, $4, $5, $6, $6, 1) "
            "ON CONFLICT (install_id) DO UPDATE SET platform = excluded.platform, "
            "platform_version = excluded.platform_version, game = excluded.game, "
            "game_version = excluded.game_version, last_seen_at = excluded.last_seen_at, "
            "request_count = devices.request_count + 1",
            {facts.installId, facts.platform, facts.platformVersion, std::int64_t{facts.game},
             facts.gameVersion, at});
    });
}

std::optional<DeviceRecord> DeviceRegistry::find(const std::string& installId) {
    const SqlRows rows = m_database.transaction([&](SqlConnection& sql) {
        return sql.execute(
            "SELECT install_id, platform, platform_version, game, game_version, first_seen_at, "
            "last_seen_at, request_count FROM devices WHERE install_id = $1",
            {installId});
    });
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows.front();
    DeviceRecord record;
    // The column numbers follow the SELECT list above, so the two must change together.
    record.facts = {row.text(0), row.text(1), row.text(2), static_cast<int>(row.integer(3)),
                    row.text(4)};
    record.firstSeenAt = row.integer(5);
    record.lastSeenAt = row.integer(6);
    record.requestCount = row.integer(7);
    return record;
}

std::int64_t DeviceRegistry::count() {
    const SqlRows rows = m_database.transaction(
        [](SqlConnection& sql) { return sql.execute("SELECT COUNT(*) FROM devices", {}); });
    // COUNT yields a row even for an empty table, so front() has something to read.
    return rows.front().integer(0);
}

}  // namespace tw::server
