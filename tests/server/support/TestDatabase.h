#pragma once

#include <memory>
#include <optional>
#include <string>

#include "tests/server/support/PostgresServer.h"
#include "tests/server/support/ScratchFolder.h"

// A fresh, empty database of one backend for one test: an SQLite file in a scratch folder,
// or a database on a throwaway PostgreSQL server. When PostgreSQL cannot be had, missing()
// says why and mustSkip() whether the test may skip rather than fail.
class TestDatabase {
  public:
    enum class Backend { Sqlite, Postgres };

    explicit TestDatabase(Backend backend);

    const std::string& url() const { return m_url; }
    const std::optional<std::string>& missing() const { return m_missing; }
    bool maySkip() const { return PostgresServer::maySkipWhenMissing(); }
    static const char* nameOf(Backend backend) {
        return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
    }

  private:
    ScratchFolder m_folder;
    std::unique_ptr<PostgresServer> m_postgres;
    std::string m_url;
    std::optional<std::string> m_missing;
};
