#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/storage/Database.h"

namespace tw::server {

// One message of the operator to the players of a room (or of every room): its order, the
// bits of the client's message type (marquee, dialog, leave the table …) and its text.
struct OperatorMessage {
    std::int64_t id = 0;
    std::uint16_t roomId = 0;
    std::uint16_t type = 0;
    std::string text;
    std::int64_t createdAt = 0;
};

// The operator's messages in the shared store: a command of the server program writes one,
// every room process polls for those after the last it has sent, so a message reaches the
// rooms of every machine sharing the database.
class OperatorMessages {
  public:
    // The room id that addresses every room.
    static constexpr std::uint16_t kEveryRoom = 0;

    explicit OperatorMessages(Database& database) : m_database(database) {}

    // Stores the message and returns its id; `createdAt` is milliseconds since the epoch.
    std::int64_t post(std::uint16_t roomId, std::uint16_t type, const std::string& text,
                      std::int64_t createdAt);
    // The messages for `roomId` or every room with an id above `afterId`, oldest first.
    std::vector<OperatorMessage> after(std::uint16_t roomId, std::int64_t afterId);
    // The highest id stored, 0 when there is none: a room starts from there, so a restart
    // does not show old messages again.
    std::int64_t lastId();

  private:
    Database& m_database;
};

}  // namespace tw::server
