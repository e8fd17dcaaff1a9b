/*
 * Turns a message into a stamped line and hands it to the sink or to standard error. logLine()
 * formats the text and ServerLog::write() adds time and level; both check the level, so a dropped
 * line costs no formatting. The level is atomic and read without the lock, while the mutex guards
 * the sink and lets one line out at a time.
 */
#include "server/core/ServerLog.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace tw::server {

namespace {

std::atomic<LogLevel> g_level{LogLevel::Info};
std::mutex g_mutex;
ServerLog::Sink g_sink;

const char* nameOf(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "error";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Info:
            return "info";
        case LogLevel::Debug:
            return "debug";
    }
    return "info";
}

std::string timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // std::time_t is taken in whole seconds, so the milliseconds come from the same instant:
    // 1234567 ms leaves 567.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

void ServerLog::setLevel(LogLevel level) { g_level = level; }
LogLevel ServerLog::level() { return g_level; }

std::optional<LogLevel> ServerLog::parseLevel(std::string_view text) {
    for (LogLevel level : {LogLevel::Error, LogLevel::Warning, LogLevel::Info, LogLevel::Debug}) {
        // The match is exact, so "Info" gives none.
        if (text == nameOf(level)) return level;
    }
    return std::nullopt;
}

ServerLog::Sink ServerLog::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

void ServerLog::write(LogLevel level, const std::string& message) {
    // A higher value is less urgent: at Info (2), Debug (3) is dropped and Warning (1) passes.
    if (level > g_level.load()) return;
    const std::string line = timestamp() + " " + nameOf(level) + " " + message;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_sink) {
        // Runs under the lock, so a sink must not log or call setSink() itself: the mutex is not
        // recursive.
        g_sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void logLine(LogLevel level, const char* format, ...) {
    if (level > ServerLog::level()) return;
    // Longer messages are cut to 1023 characters and stay terminated.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    ServerLog::write(level, buffer);
}

}  // namespace tw::server
