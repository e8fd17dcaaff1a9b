/*
 * Stores messages in one table and reads them back in id order. The id is both the key and the
 * reading position: what lastId returns, or the id of the last message from after, can be passed
 * as the next afterId.
 */
#include "server/storage/OperatorMessages.h"

namespace tw::server {

std::int64_t OperatorMessages::post(std::uint16_t roomId, std::uint16_t type,
                                    const std::string& text, std::int64_t createdAt) {
    return m_database.transaction([&](SqlConnection& sql) {
        // RETURNING gives the new id in the same statement, so no second query is needed to find
        // it. A failed insert throws from execute before front() is reached.
        return sql
            .execute(
                "INSERT INTO operator_messages (room_id, message_type, text, created_at) "
                "VALUES ($1, $2, $3, $4) RETURNING message_id",
                {std::int64_t{roomId}, std::int64_t{type}, text, createdAt})
            .front()
            .integer(0);
    });
}

std::vector<OperatorMessage> OperatorMessages::after(std::uint16_t roomId, std::int64_t afterId) {
    const SqlRows rows = m_database.transaction([&](SqlConnection& sql) {
        // The bound itself is left out. With afterId 5 and room 3, ids 5 (room 3), 6 (every room),
        // 7 (room 4) and 8 (room 3) give 6 and 8.
        return sql.execute(
            "SELECT message_id, room_id, message_type, text, created_at FROM operator_messages "
            "WHERE message_id > $1 AND (room_id = $2 OR room_id = $3) ORDER BY message_id",
            {afterId, std::int64_t{roomId}, std::int64_t{kEveryRoom}});
    });
    std::vector<OperatorMessage> messages;
    for (const SqlRow& row : rows) {
        OperatorMessage message;
        message.id = row.integer(0);
        message.roomId = static_cast<std::uint16_t>(row.integer(1));
        message.type = static_cast<std::uint16_t>(row.integer(2));
        message.text = row.text(3);
        message.createdAt = row.integer(4);
        messages.push_back(std::move(message));
    }
    return messages;
}

std::int64_t OperatorMessages::lastId() {
    const SqlRows rows = m_database.transaction([](SqlConnection& sql) {
        // MAX over an empty table is NULL, which COALESCE turns into 0.
        return sql.execute("SELECT COALESCE(MAX(message_id), 0) FROM operator_messages", {});
    });
    return rows.empty() ? 0 : rows.front().integer(0);
}

}  // namespace tw::server
