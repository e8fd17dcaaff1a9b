#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A throwaway PostgreSQL server for one test: a fresh cluster in a temporary folder,
// listening on a Unix socket there and nowhere else, run by an unprivileged user when the
// test runs as root, removed when the object goes. Debian's postgresql package provides the
// programs (tools/setup-debian.sh installs it).
class PostgresServer {
  public:
    // The folder with initdb and pg_ctl, or none when PostgreSQL is not installed.
    static std::optional<std::filesystem::path> findPrograms();
    // Whether a test may skip when the programs are missing; otherwise it must fail, since
    // the set-up script installs them.
    static bool maySkipWhenMissing();

    // Starts the cluster; throws std::runtime_error with the reason (and the server's log).
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // A new empty database and its postgresql:// address.
    std::string createDatabase(const std::string& name);

  private:
    std::vector<std::string> asServerUser(std::vector<std::string> command) const;
    std::string urlOf(const std::string& database) const;

    std::filesystem::path m_programs;
    std::filesystem::path m_folder;
    bool m_started = false;
};
