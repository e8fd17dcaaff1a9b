/*
 * Runs tilewright-server as a child process and learns about it from its log. start polls the log
 * until the login role and the room have both reported their ports, which the bots and the flood
 * then connect to. stop ends the process and takes the packet handling figures from the log.
 */
#include "bench/load/LoadServer.h"

#include <csignal>
#include <thread>

namespace {

// These must match the server's log wording, or start runs into its limit. The number 1 is that of
// the one room started here.
constexpr const char* kLoginListening = "login: listening on port ";
constexpr const char* kRoomListening = "room 1: listening on port ";
constexpr const char* kRoomFigures = "room 1: packet handling: ";
// Connections of one role, and from one address: every bot and bad client at once.
constexpr const char* kConnectionLimit = "1000000";

// The line must contain prefix. stoul reads the digits after it and stops at the first other
// character, so "login: listening on port 40123" gives 40123.
std::uint16_t portIn(const std::string& line, const std::string& prefix) {
    const auto at = line.find(prefix);
    return static_cast<std::uint16_t>(std::stoul(line.substr(at + prefix.size())));
}

}  // namespace

LoadServer::LoadServer(const Settings& settings)
    : m_logFile(settings.folder / (settings.name + "-server.log")),
      m_process(argumentsFor(settings), m_logFile),
      m_log(m_logFile, {kLoginListening, kRoomListening, kRoomFigures}) {}

std::vector<std::string> LoadServer::argumentsFor(const Settings& settings) {
    // Port 0 lets the system choose free ports, which is why start has to read them from the log.
    return {settings.program.string(),
            "--database",
            settings.databaseUrl,
            "--login",
            "127.0.0.1:0",
            "--room",
            "127.0.0.1:0",
            "--registration",
            "",
            "--workers",
            "4",
            "--room-tables",
            std::to_string(settings.tables),
            "--max-connections",
            kConnectionLimit,
            "--max-connections-per-address",
            kConnectionLimit};
}

bool LoadServer::start(std::chrono::seconds limit) {
    if (!m_process.start()) return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A server that exits early ends the wait at once instead of using up the limit.
    while (std::chrono::steady_clock::now() < deadline && m_process.running()) {
        m_log.update();
        if (m_log.count(kLoginListening) > 0 && m_log.count(kRoomListening) > 0) {
            m_loginPort = portIn(*m_log.lastLine(kLoginListening), kLoginListening);
            m_roomPort = portIn(*m_log.lastLine(kRoomListening), kRoomListening);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::optional<std::string> LoadServer::stop() {
    m_process.signal(SIGTERM);
    if (!m_process.wait(std::chrono::seconds(60))) return std::nullopt;
    // Read again after the exit, since the figures may be logged only during shutdown.
    m_log.update();
    const auto line = m_log.lastLine(kRoomFigures);
    if (!line) return std::nullopt;
    return line->substr(line->find(kRoomFigures) + std::string(kRoomFigures).size());
}
