/*
 * Reads three entries under /proc for one process and joins them into a ProcessStat. Memory and
 * CPU time are required, while the descriptor count falls back to what could be listed.
 */
#include "bench/load/ProcessStat.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::optional<std::size_t> residentKiBOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // stoull skips the blanks after the colon and stops at the unit. A zombie has no such line
        // and so yields nothing.
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6));
    }
    return std::nullopt;
}

// Fields 14 and 15 of /proc/PID/stat, after the command name in parentheses.
std::optional<double> cpuSecondsOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(file)), {});
    // The last parenthesis is sought because the command name may contain some itself.
    const auto close = all.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // Skips ") ", so the first field read is number 3.
    std::istringstream fields(all.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    // Both times are in clock ticks: at 100 ticks a second, 250 become 2.5 seconds.
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::size_t openFilesOf(pid_t pid) {
    std::error_code error;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end;
         !error && it != end; it.increment(error)) {
        ++count;
    }
    return count;
}

}  // namespace

std::optional<ProcessStat> ProcessStat::of(pid_t pid) {
    const auto resident = residentKiBOf(pid);
    const auto cpu = cpuSecondsOf(pid);
    if (!resident || !cpu) return std::nullopt;
    return ProcessStat{*resident, *cpu, openFilesOf(pid)};
}
