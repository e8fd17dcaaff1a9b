/*
 * Each update resumes at the byte where the last one ended, joins what it reads to the unfinished
 * line kept from before, and records a count and a last line per watched text for the two getters.
 */
#include "bench/load/LogTail.h"

LogTail::LogTail(std::filesystem::path file, std::vector<std::string> watched)
    : m_file(std::move(file)), m_watched(std::move(watched)) {}

void LogTail::update() {
    std::ifstream in(m_file, std::ios::binary);
    // A file that cannot be opened leaves all state as it was, so a later update can still pick it
    // up.
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(m_offset));
    std::string chunk((std::istreambuf_iterator<char>(in)), {});
    m_offset += chunk.size();
    m_partial += chunk;
    std::size_t start = 0;
    for (std::size_t end; (end = m_partial.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string_view line(m_partial.data() + start, end - start);
        for (const std::string& text : m_watched) {
            if (line.find(text) == std::string_view::npos) continue;
            ++m_counts[text];
            m_last[text] = std::string(line);
        }
    }
    // Keeps only the text after the last newline: "ab\ncd" leaves "cd" to be completed later.
    m_partial.erase(0, start);
}

std::size_t LogTail::count(const std::string& text) const {
    const auto found = m_counts.find(text);
    return found == m_counts.end() ? 0 : found->second;
}

std::optional<std::string> LogTail::lastLine(const std::string& text) const {
    const auto found = m_last.find(text);
    if (found == m_last.end()) return std::nullopt;
    return found->second;
}
