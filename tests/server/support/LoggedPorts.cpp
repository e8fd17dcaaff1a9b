/*
 * Finds out which ports a program bound by reading its log again and again. Each round of
 * waitForLoggedPorts reads the whole file afresh, looks for every role with portOf, and ends when
 * all are found, the program has exited or the guard time is up.
 */
#include "tests/server/support/LoggedPorts.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

// Only a hung program gets near this.
constexpr auto kGuard = std::chrono::seconds(120);

// A log that doesn't exist yet reads as empty text, which simply means another round.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The port the role reported in `text`, or 0.
std::uint16_t portOf(const std::string& text, const std::string& role) {
    const std::string said = role + ": listening on port ";
    const auto at = text.find(said);
    if (at == std::string::npos) return 0;
    const auto digits = at + said.size();
    // The number counts only once some other character follows it: "port 401" at the end of the
    // text may yet become "port 40123".
    const auto end = text.find_first_not_of("0123456789", digits);
    if (end == std::string::npos || end == digits) return 0;  // the line is still being written
    const unsigned long port = std::stoul(text.substr(digits, end - digits));
    return port <= 0xFFFF ? static_cast<std::uint16_t>(port) : 0;
}

}  // namespace

std::optional<std::vector<std::uint16_t>> waitForLoggedPorts(
    ChildProcess& program, const std::filesystem::path& log,
    const std::vector<std::string>& roles) {
    const auto giveUp = std::chrono::steady_clock::now() + kGuard;
    while (std::chrono::steady_clock::now() < giveUp) {
        const std::string text = fileText(log);
        std::vector<std::uint16_t> ports;
        for (const std::string& role : roles) {
            // A role without a port adds nothing, so the count falls short and the round is
            // repeated.
            if (const std::uint16_t port = portOf(text, role)) ports.push_back(port);
        }
        if (ports.size() == roles.size()) return ports;
        // Serves both as the pause between rounds and as the check for an early exit.
        if (program.wait(std::chrono::milliseconds(5))) return std::nullopt;
    }
    return std::nullopt;
}
