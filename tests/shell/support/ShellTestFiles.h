#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Log.h"

// Test surroundings of the shell: a stored-settings file of the test's own, a resource
// folder holding plain pictures of known pixel sizes, and a capture of the log lines.

// Points the stored settings at a fresh file in a temporary folder for the test's lifetime.
class ScopedSettingsFile {
  public:
    ScopedSettingsFile();
    ~ScopedSettingsFile();
    const std::filesystem::path& path() const { return m_file; }

  private:
    std::filesystem::path m_directory;
    std::filesystem::path m_file;
};

// A temporary resource folder the engine loads pictures from; add() writes a PNG of the
// given pixel size (so its size in points is half of it).
class ScopedPictureFolder {
  public:
    ScopedPictureFolder();
    ~ScopedPictureFolder();
    void add(const std::string& name, int pixelWidth, int pixelHeight);

  private:
    std::filesystem::path m_directory;
};

// Collects log lines for the test's lifetime.
class ScopedLogCapture {
  public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    bool contains(const std::string& text) const;
    const std::string& text() const { return m_text; }

  private:
    std::string m_text;
    tw::LogSink m_previous;
};
