#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

// A fresh temporary folder for one test, removed with everything in it at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        char pattern[] = "/tmp/tw_server_test_XXXXXX";
        if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

  private:
    std::filesystem::path m_path;
};
