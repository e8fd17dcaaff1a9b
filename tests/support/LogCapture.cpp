/*
 * Puts a log sink in place that appends each line to a list under a mutex, which the reading
 * methods share, and hands the displaced sink back on destruction.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

namespace tw::testing {

LogCapture::LogCapture() {
    m_previous = setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    });
}

// Nested captures must end in the reverse order of their creation, since each puts back the sink
// it found.
LogCapture::~LogCapture() { setLogSink(m_previous); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::string LogCapture::text() const {
    std::string all;
    // lines() takes the mutex itself and returns a copy, so holding the lock here too would
    // deadlock.
    for (const std::string& line : lines()) all += line + "\n";
    return all;
}

std::size_t LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(
        m_lines.begin(), m_lines.end(),
        [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

}  // namespace tw::testing
