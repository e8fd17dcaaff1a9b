#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/load/LogTail.h"
#include "tests/server/support/ChildProcess.h"

// One tilewright-server process for the load: an SQLite database in the load's folder, the
// login role and one room on ephemeral loopback ports, limits wide enough for every bot and
// every bad client of one machine, its log in the folder. Stopped with SIGTERM, as an
// operator stops it; the room then logs its packet handling figures.
class LoadServer {
  public:
    struct Settings {
        std::filesystem::path program;
        std::filesystem::path folder;
        std::string databaseUrl;
        unsigned tables = 0;
        std::string name;  // of the run: the log is FOLDER/NAME-server.log
    };

    explicit LoadServer(const Settings& settings);

    // Starts it and waits until both roles listen; false when they do not within `limit`.
    bool start(std::chrono::seconds limit);
    pid_t pid() const { return m_process.pid(); }
    std::uint16_t loginPort() const { return m_loginPort; }
    std::uint16_t roomPort() const { return m_roomPort; }
    // Stops it; the room's line of packet handling figures, when it logged one.
    std::optional<std::string> stop();
    const std::filesystem::path& logFile() const { return m_logFile; }

  private:
    static std::vector<std::string> argumentsFor(const Settings& settings);

    std::filesystem::path m_logFile;
    ChildProcess m_process;
    LogTail m_log;
    std::uint16_t m_loginPort = 0;
    std::uint16_t m_roomPort = 0;
};
