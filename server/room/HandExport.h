#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "server/storage/Database.h"

namespace tw::server {

// The hands a room stored, as JSON lines in the form of tilewright-sim's (docs/hand-lines.md)
// with the room's id and the time the hand ended added: what `tilewright-server export-hands`
// prints, oldest first. Returns the number of lines written.
std::int64_t exportHands(Database& database, std::FILE* out);

// One stored line with its room and end time added before the closing brace.
std::string exportedLine(const std::string& line, std::int64_t roomId, std::int64_t finishedAt);

}  // namespace tw::server
