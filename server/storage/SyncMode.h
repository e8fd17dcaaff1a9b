#pragma once

#include <optional>
#include <string_view>

namespace tw::server {

// How far a commit must be on disk before the server counts it done, i.e. what a power cut
// (or a crash of the database's machine) may lose. A crash of the server process alone never
// loses a commit, whichever mode, and no mode ever leaves half of a transaction.
//   Full:   nothing committed is lost (SQLite synchronous=FULL, PostgreSQL synchronous_commit
//           on): every commit waits for the disk.
//   Normal: the last moments before the power cut may be lost (SQLite synchronous=NORMAL in
//           WAL mode; PostgreSQL synchronous_commit off, at most about 0.6 s of commits).
enum class SyncMode { Full, Normal };

// "full" or "normal"; none for anything else.
std::optional<SyncMode> parseSyncMode(std::string_view text);

}  // namespace tw::server
