#pragma once

#include <functional>
#include <string>

namespace tw {

// Formatted diagnostic lines. They go to standard error unless a sink is set (a test that
// wants to read them, or a server that writes its own log file).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink and returns the previous one; an empty sink means standard error.
LogSink setLogSink(LogSink sink);

}  // namespace tw
