#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Follows a growing log file and counts the lines holding each watched text, reading only
// what was added since the last look. Keeps the last line that held each text.
class LogTail {
  public:
    LogTail(std::filesystem::path file, std::vector<std::string> watched);

    // Reads what has been added; whole lines only.
    void update();
    std::size_t count(const std::string& text) const;
    std::optional<std::string> lastLine(const std::string& text) const;

  private:
    std::filesystem::path m_file;
    std::vector<std::string> m_watched;
    std::uintmax_t m_offset = 0;
    std::string m_partial;
    std::map<std::string, std::size_t> m_counts;
    std::map<std::string, std::string> m_last;
};
