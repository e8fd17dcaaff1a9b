/*
 * Talks to PostgreSQL through libpq: a statement is prepared under a short name at its first use,
 * run by that name with text parameters, and its result copied into SqlRows. Failed statements and
 * scripts end in fail, which frees the result and throws a StorageError whose kind tells a
 * conflict from a lost connection. The names exist only in this server session, so the name map
 * must not outlive the connection.
 */
#include "server/storage/PostgresConnection.h"

#include <libpq-fe.h>

#include <cstring>
#include <memory>

#include "server/storage/StorageError.h"

namespace tw::server {

namespace {

// SQLSTATE class 23: integrity constraint violation (a unique name taken, for instance).
bool isConflict(const pg_result* result) {
    // The pointer lies inside the result, so it must be read before PQclear. A unique violation,
    // 23505, matches; a result without a SQLSTATE does not.
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return state != nullptr && std::strncmp(state, "23", 2) == 0;
}

struct ResultDeleter {
    void operator()(pg_result* result) const { PQclear(result); }
};
using Result = std::unique_ptr<pg_result, ResultDeleter>;

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
    m_conn = PQconnectdb(url.c_str());
    if (m_conn == nullptr || PQstatus(m_conn) != CONNECTION_OK) {
        const std::string message = m_conn ? PQerrorMessage(m_conn) : "out of memory";
        // libpq can return a connection object even when connecting fails, and the destructor does
        // not run when a constructor throws, so it is freed here, after its message was copied.
        PQfinish(m_conn);
        m_conn = nullptr;
        throw StorageError(StorageError::Kind::Unavailable,
                           "cannot connect to PostgreSQL: " + message);
    }
    // Notices (such as "relation already exists, skipping") are not faults: keep them quiet.
    PQsetNoticeProcessor(
        m_conn, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() { PQfinish(m_conn); }

// Takes over the result, which may be null, and never returns. The kind is worked out before
// PQclear because isConflict reads the result.
void PostgresConnection::fail(pg_result* result, const char* what) {
    const std::string message = PQerrorMessage(m_conn);
    const StorageError::Kind kind =
        result != nullptr && isConflict(result) ? StorageError::Kind::Conflict
        : PQstatus(m_conn) != CONNECTION_OK     ? StorageError::Kind::Unavailable
                                                : StorageError::Kind::Failed;
    PQclear(result);
    throw StorageError(kind, std::string(what) + ": " + message);
}

// The first statement is named tw1, the next tw2. A failed prepare adds no entry, so its number is
// used again. The returned reference stays valid while the map grows, because std::map does not
// move its elements.
const std::string& PostgresConnection::prepared(std::string_view sql, int paramCount) {
    const auto found = m_statementNames.find(sql);
    if (found != m_statementNames.end()) return found->second;
    const std::string name = "tw" + std::to_string(m_statementNames.size() + 1);
    pg_result* result =
        PQprepare(m_conn, name.c_str(), std::string(sql).c_str(), paramCount, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) fail(result, "cannot prepare a statement");
    PQclear(result);
    return m_statementNames.emplace(std::string(sql), name).first->second;
}

SqlRows PostgresConnection::rowsOf(pg_result* result) {
    SqlRows rows;
    const int count = PQntuples(result);
    const int columns = PQnfields(result);
    for (int r = 0; r < count; ++r) {
        std::vector<std::optional<std::string>> row;
        for (int c = 0; c < columns; ++c) {
            // PQgetvalue gives an empty string for NULL too, so this test keeps NULL and empty
            // text apart.
            if (PQgetisnull(result, r, c)) {
                row.emplace_back(std::nullopt);
            } else {
                row.emplace_back(std::string(PQgetvalue(result, r, c), PQgetlength(result, r, c)));
            }
        }
        rows.emplace_back(std::move(row));
    }
    return rows;
}

SqlRows PostgresConnection::execute(std::string_view sql, const SqlParams& params) {
    const std::string& name = prepared(sql, static_cast<int>(params.size()));
    // Sized in full up front: values points into these strings, and growing the vector would leave
    // those pointers dangling.
    std::vector<std::string> texts(params.size());
    // A null pointer means SQL NULL to libpq, so a null parameter needs no branch in the loop.
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            texts[i] = std::to_string(*number);
            values[i] = texts[i].c_str();
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            values[i] = text->c_str();
        }
    }
    pg_result* result = PQexecPrepared(m_conn, name.c_str(), static_cast<int>(params.size()),
                                       values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail(result, "a statement failed");
    // Frees the result even if copying the rows throws. It takes ownership only after the status
    // check, since fail clears the result itself.
    Result owned(result);
    return rowsOf(result);
}

void PostgresConnection::executeScript(const std::string& script) {
    pg_result* result = PQexec(m_conn, script.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) fail(result, "a script failed");
    PQclear(result);
}

void PostgresConnection::begin() { executeScript("BEGIN"); }
void PostgresConnection::commit() { executeScript("COMMIT"); }
void PostgresConnection::rollback() { executeScript("ROLLBACK"); }

}  // namespace tw::server
