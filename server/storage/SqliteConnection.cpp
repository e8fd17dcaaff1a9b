/*
 * Runs statements on one SQLite file: execute finds or compiles the statement, resets it, binds
 * the parameters, steps it to the end and copies the rows as text. Compiled statements stay in
 * m_statements, keyed by their SQL, until the destructor. The file is opened without SQLite's own
 * connection mutex, so two threads must not use the connection at once.
 */
#include "server/storage/SqliteConnection.h"

#include <sqlite3.h>

#include "server/storage/StorageError.h"

namespace tw::server {

namespace {

// How long a call waits for another connection's lock before it gives SQLITE_BUSY, which kindOf
// turns into Unavailable.
constexpr int kBusyTimeoutMs = 5000;

StorageError::Kind kindOf(int code) {
    // Extended codes keep the primary code in the low byte: 2067, a unique violation, masks to 19,
    // SQLITE_CONSTRAINT.
    if ((code & 0xFF) == SQLITE_CONSTRAINT) return StorageError::Kind::Conflict;
    if ((code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_CANTOPEN)
        return StorageError::Kind::Unavailable;
    return StorageError::Kind::Failed;
}

}  // namespace

void SqliteConnection::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            throw StorageError(StorageError::Kind::Unavailable,
                               "cannot create the database folder: " + error.message());
        }
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.c_str(), &m_db, flags, nullptr);
    if (code != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close; without a handle
        // only the code can be described.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw StorageError(StorageError::Kind::Unavailable, "cannot open the database: " + message);
    }
    // Passing the error code keeps a refused change of permissions from throwing.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // Run outside a transaction, as foreign_keys has no effect inside one and the other two cannot
    // be changed there. Database::open then sets synchronous again.
    executeScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

SqliteConnection::~SqliteConnection() {
    // The statements must be finalized first: sqlite3_close refuses to close a connection that
    // still has some.
    m_statements.clear();
    sqlite3_close(m_db);
}

void SqliteConnection::fail(int code, const char* what) {
    throw StorageError(kindOf(code), std::string(what) + ": " + sqlite3_errmsg(m_db));
}

sqlite3_stmt* SqliteConnection::prepared(std::string_view sql) {
    const auto found = m_statements.find(sql);
    if (found != m_statements.end()) return found->second.get();
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(m_db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) fail(code, "cannot prepare a statement");
    // The map owns the statement, so the raw pointer returned here stays valid until the
    // destructor clears the map.
    m_statements.emplace(std::string(sql), Statement(statement));
    return statement;
}

void SqliteConnection::bind(sqlite3_stmt* statement, const SqlParams& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite treats $1 as a name and numbers names by first appearance, so the index is looked
        // up, not assumed to be i + 1. A name used twice, as $6 in DeviceRegistry::record, has one
        // index and is bound once.
        const std::string name = "$" + std::to_string(i + 1);
        const int index = sqlite3_bind_parameter_index(statement, name.c_str());
        // Index 0 means the statement does not use this parameter.
        if (index == 0) continue;
        int code = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            code = sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            // SQLITE_TRANSIENT makes SQLite copy the text, since the binding stays on the kept
            // statement after params is gone.
            code = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                     SQLITE_TRANSIENT);
        } else {
            code = sqlite3_bind_null(statement, index);
        }
        if (code != SQLITE_OK) fail(code, "cannot bind a value");
    }
}

SqlRows SqliteConnection::execute(std::string_view sql, const SqlParams& params) {
    sqlite3_stmt* statement = prepared(sql);
    // SQLite does not allow binding on a statement that is still running, and a reset keeps the
    // old bindings, so both calls are needed before bind.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    bind(statement, params);
    SqlRows rows;
    for (;;) {
        const int code = sqlite3_step(statement);
        if (code == SQLITE_DONE) break;
        if (code != SQLITE_ROW) {
            sqlite3_reset(statement);
            fail(code, "a statement failed");
        }
        std::vector<std::optional<std::string>> columns;
        const int count = sqlite3_column_count(statement);
        for (int c = 0; c < count; ++c) {
            // Asked for before sqlite3_column_bytes, because this call converts an integer to text
            // and the byte count must be that of the text.
            const auto* text = sqlite3_column_text(statement, c);
            if (text == nullptr) {
                columns.emplace_back(std::nullopt);
            } else {
                columns.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                                 sqlite3_column_bytes(statement, c)));
            }
        }
        rows.emplace_back(std::move(columns));
    }
    sqlite3_reset(statement);
    return rows;
}

void SqliteConnection::executeScript(const std::string& script) {
    char* message = nullptr;
    const int code = sqlite3_exec(m_db, script.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        // Copied first, because the message is SQLite's own allocation and is freed before the
        // throw.
        const std::string text = message ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        throw StorageError(kindOf(code), "a script failed: " + text);
    }
}

// Any wait for another writer happens here, before the transaction's work has started.
void SqliteConnection::begin() { executeScript("BEGIN IMMEDIATE"); }
void SqliteConnection::commit() { executeScript("COMMIT"); }
void SqliteConnection::rollback() { executeScript("ROLLBACK"); }

}  // namespace tw::server
