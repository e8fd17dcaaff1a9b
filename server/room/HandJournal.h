#pragma once

#include <cstdint>
#include <optional>

#include "server/room/JournaledHand.h"

// Where a table writes its hand down before it happens: the start before the deal goes out,
// each seat command before the table server plays it. A restarted room replays what was
// written, so nothing a client was shown is lost with the process. When a write fails the
// step does not happen: a hand that could not be written is not dealt, a command that could
// not be written is not played.
class HandJournal {
  public:
    virtual ~HandJournal() = default;

    // The new hand's id, or none when it could not be written.
    virtual std::optional<std::int64_t> handStarted(const JournalHandStart& start) = 0;
    // The hand's seq-th command (counted from 0). False when it could not be written.
    virtual bool commandAccepted(std::int64_t handId, std::uint32_t seq,
                                 const JournalCommand& command) = 0;
};
