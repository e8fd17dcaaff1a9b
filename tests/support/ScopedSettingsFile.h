#pragma once

#include <filesystem>

namespace tw::testing {

// Points the stored settings at a fresh file in a temporary folder of its own for the test's
// lifetime, and removes the folder afterwards.
class ScopedSettingsFile {
  public:
    ScopedSettingsFile();
    ~ScopedSettingsFile();
    ScopedSettingsFile(const ScopedSettingsFile&) = delete;
    ScopedSettingsFile& operator=(const ScopedSettingsFile&) = delete;

    const std::filesystem::path& path() const { return m_file; }

  private:
    std::filesystem::path m_directory;
    std::filesystem::path m_file;
};

}  // namespace tw::testing
