#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "server/room/JournaledHand.h"
#include "server/storage/Database.h"

namespace tw::server {

// The hand journal in the shared database: one row per hand (its start, and when it
// finished), one row per seat command in order. A hand is closed in the transaction that
// settles it, so it is settled exactly once; a restarted room reads back the hands it left
// open. Tiles and command bodies are kept as hexadecimal text, which both backends hold
// alike.
class HandJournalStore {
  public:
    explicit HandJournalStore(Database& database) : m_database(database) {}

    // The new hand's id. Throws StorageError.
    std::int64_t begin(std::uint16_t roomId, const JournalHandStart& start, std::int64_t at);
    void append(std::int64_t handId, std::uint32_t seq, const JournalCommand& command);
    // The room's open hands, oldest first. A hand whose rows do not read back as a possible
    // hand (a broken deal, a command of an impossible size) is left out and logged.
    std::vector<JournaledHand> unfinished(std::uint16_t roomId);
    // Inside a settling transaction: marks the hand finished. False when it already was.
    static bool close(SqlConnection& sql, std::int64_t handId, std::int64_t at);

  private:
    std::optional<JournaledHand> handOf(SqlConnection& sql, const SqlRow& row);
    Database& m_database;
};

}  // namespace tw::server
