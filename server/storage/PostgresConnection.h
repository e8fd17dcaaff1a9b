#pragma once

#include <map>
#include <string>

#include "server/storage/SqlConnection.h"

struct pg_conn;
struct pg_result;

namespace tw::server {

// The shared backend: one libpq connection to a PostgreSQL server, for several login and
// room processes on several machines. Statements are prepared on the server once per
// connection and run with text parameters; every value travels outside the SQL text.
class PostgresConnection : public SqlConnection {
  public:
    // `url` is a libpq connection string or postgresql:// address. Throws StorageError
    // (whose text leaves out the address, which may hold a password).
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;

    Dialect dialect() const override { return Dialect::Postgres; }
    SqlRows execute(std::string_view sql, const SqlParams& params) override;
    void executeScript(const std::string& script) override;
    void begin() override;
    void commit() override;
    void rollback() override;

  private:
    const std::string& prepared(std::string_view sql, int paramCount);
    SqlRows rowsOf(pg_result* result);
    [[noreturn]] void fail(pg_result* result, const char* what);

    pg_conn* m_conn = nullptr;
    std::map<std::string, std::string, std::less<>> m_statementNames;
};

}  // namespace tw::server
