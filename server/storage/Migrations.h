#pragma once

#include <string>
#include <vector>

#include "server/storage/SqlConnection.h"

namespace tw::server {

// The versioned schema shared by both backends. Each migration is applied once, in order,
// inside the transaction that opens the database, and its number is recorded in
// schema_version; a database newer than this program is refused rather than touched. On
// PostgreSQL an advisory lock makes processes starting together migrate one at a time.
class Migrations {
  public:
    struct Step {
        int version;
        // The statements, with {id} standing for the backend's auto-numbered key column.
        std::string script;
    };

    static const std::vector<Step>& steps();
    static int latestVersion();
    static int currentVersion(SqlConnection& sql);
    // Brings the schema to the latest version. Throws StorageError.
    static void apply(SqlConnection& sql);
};

}  // namespace tw::server
