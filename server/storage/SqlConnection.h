#pragma once

#include <string>
#include <string_view>

#include "server/storage/SqlValue.h"

namespace tw::server {

// One open connection to a database, the only place that knows the backend. Statements use
// the parameters $1, $2, … and are prepared once and kept, so outside input is always bound
// as a value. Not thread-safe: the Database that owns it serialises the calls.
class SqlConnection {
  public:
    enum class Dialect { Sqlite, Postgres };

    virtual ~SqlConnection() = default;

    virtual Dialect dialect() const = 0;
    // Runs one statement with its parameters and returns the rows it yields. Throws
    // StorageError.
    virtual SqlRows execute(std::string_view sql, const SqlParams& params) = 0;
    // Runs a script of statements without parameters: the schema's own migrations only.
    virtual void executeScript(const std::string& script) = 0;

    // A transaction that writes: on SQLite it takes the write lock at once, so two
    // processes never deadlock upgrading a read.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

}  // namespace tw::server
