/*
 * Opens one connection to PostgreSQL or SQLite, sets how commits are flushed, and migrates the
 * schema before the caller gets the object. Later SQL goes through the transaction template in the
 * header, which holds a mutex from begin to commit or rollback. That mutex is not recursive, so
 * work inside a transaction must not start another on the same Database.
 */
#include "server/storage/Database.h"

#include <regex>

#include "server/storage/Migrations.h"
#include "server/storage/PostgresConnection.h"
#include "server/storage/SqliteConnection.h"
#include "server/storage/StorageError.h"

namespace tw::server {

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool isPostgresUrl(const std::string& url) {
    return startsWith(url, "postgresql://") || startsWith(url, "postgres://");
}

}  // namespace

Database::Database(std::unique_ptr<SqlConnection> connection)
    : m_connection(std::move(connection)) {}

std::unique_ptr<Database> Database::open(const std::string& url, SyncMode sync) {
    std::unique_ptr<SqlConnection> connection;
    if (isPostgresUrl(url)) {
        connection = std::make_unique<PostgresConnection>(url);
        // Set before the first transaction: a rollback would undo the SET on PostgreSQL, and
        // SQLite refuses to change its setting inside one.
        connection->executeScript(sync == SyncMode::Full ? "SET synchronous_commit = on"
                                                         : "SET synchronous_commit = off");
    } else {
        // The prefix has seven characters, so "sqlite:data/tw.db" and "data/tw.db" open the same
        // file.
        const std::string path = startsWith(url, "sqlite:") ? url.substr(7) : url;
        if (path.empty()) throw StorageError(StorageError::Kind::Unavailable, "no database set");
        connection = std::make_unique<SqliteConnection>(path);
        connection->executeScript(sync == SyncMode::Full ? "PRAGMA synchronous=FULL"
                                                         : "PRAGMA synchronous=NORMAL");
    }
    auto database = std::make_unique<Database>(std::move(connection));
    database->transaction([](SqlConnection& sql) { Migrations::apply(sql); });
    return database;
}

std::string Database::redactedUrl(const std::string& url) {
    // user:password@ in an address, and password=… in a key/value string or a query.
    static const std::regex userinfo(R"(^([a-z]+://[^/@:]*):[^/@]*@)");
    static const std::regex keyValue(R"((password\s*=\s*)('[^']*'|[^&\s]*))", std::regex::icase);
    std::string redacted = std::regex_replace(url, userinfo, "$1:***@");
    return std::regex_replace(redacted, keyValue, "$1***");
}

int Database::schemaVersion() {
    return transaction([](SqlConnection& sql) { return Migrations::currentVersion(sql); });
}

// Called from the catch block of transaction with the mutex held; a StorageError leaving here
// would replace the one being rethrown.
void Database::rollbackQuietly() {
    try {
        m_connection->rollback();
    } catch (const StorageError&) {
        // The connection is gone or the transaction already ended; the original error is
        // the one worth reporting.
    }
}

}  // namespace tw::server
