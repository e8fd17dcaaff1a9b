#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "server/storage/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tw::server {

// The embedded backend: one SQLite file in WAL mode (readers never wait for the writer, and
// a crash never leaves a half-written change), foreign keys on, a busy timeout so that two
// processes on the same file take turns instead of failing.
class SqliteConnection : public SqlConnection {
  public:
    // Opens or creates the file (and its folder, readable by the owner only). Throws
    // StorageError.
    explicit SqliteConnection(const std::filesystem::path& file);
    ~SqliteConnection() override;

    Dialect dialect() const override { return Dialect::Sqlite; }
    SqlRows execute(std::string_view sql, const SqlParams& params) override;
    void executeScript(const std::string& script) override;
    void begin() override;
    void commit() override;
    void rollback() override;

  private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    sqlite3_stmt* prepared(std::string_view sql);
    void bind(sqlite3_stmt* statement, const SqlParams& params);
    [[noreturn]] void fail(int code, const char* what);

    sqlite3* m_db = nullptr;
    std::map<std::string, Statement, std::less<>> m_statements;
};

}  // namespace tw::server
