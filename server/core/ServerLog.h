#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tw::server {

// The server's log: one line per event on standard error, stamped with the UTC time and the
// level ("2026-01-02T03:04:05.678Z info login: connection 3 from 127.0.0.1 opened"). Lines
// below the set level are dropped. Callers never pass a password, digest or hash. Safe to
// call from any thread; a test may take the lines with setSink.
enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

class ServerLog {
  public:
    using Sink = std::function<void(const std::string& line)>;

    static void setLevel(LogLevel level);
    static LogLevel level();
    // "error", "warning", "info" or "debug"; none for anything else.
    static std::optional<LogLevel> parseLevel(std::string_view text);
    // Replaces where lines go and returns the previous sink; empty means standard error.
    static Sink setSink(Sink sink);

    static void write(LogLevel level, const std::string& message);
};

void logLine(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace tw::server
