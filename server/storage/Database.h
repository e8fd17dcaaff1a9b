#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/storage/SqlConnection.h"
#include "server/storage/SyncMode.h"

namespace tw::server {

// The server's database, whichever backend holds it: opened from a setting, brought to the
// current schema, and used one transaction at a time. Every change runs in one transaction
// that commits whole or not at all. Safe to use from several threads.
class Database {
  public:
    explicit Database(std::unique_ptr<SqlConnection> connection);

    // "postgresql://…" or "postgres://…" opens PostgreSQL; anything else is the path of an
    // SQLite file ("sqlite:" in front is allowed). Applies the migrations. Throws
    // StorageError.
    static std::unique_ptr<Database> open(const std::string& url,
                                          SyncMode sync = SyncMode::Normal);
    // The URL with any password replaced by "***", for the log.
    static std::string redactedUrl(const std::string& url);

    SqlConnection::Dialect dialect() const { return m_connection->dialect(); }
    int schemaVersion();

    // Runs `work(connection)` inside one transaction; rolls back and rethrows when it throws.
    template <class Work>
    auto transaction(Work&& work) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connection->begin();
        try {
            if constexpr (std::is_void_v<decltype(work(*m_connection))>) {
                work(*m_connection);
                m_connection->commit();
            } else {
                auto result = work(*m_connection);
                m_connection->commit();
                return result;
            }
        } catch (...) {
            rollbackQuietly();
            throw;
        }
    }

  private:
    void rollbackQuietly();

    std::mutex m_mutex;
    std::unique_ptr<SqlConnection> m_connection;
};

}  // namespace tw::server
