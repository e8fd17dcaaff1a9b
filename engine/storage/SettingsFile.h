#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace tw {

// What reading a settings file gave: its bytes, no file, or an error number (a file that
// exists but cannot be read must not be taken for a missing one and overwritten).
struct SettingsFileRead {
    enum class Status { Read, Absent, Failed };

    Status status = Status::Absent;
    std::string bytes;
    int error = 0;  // errno, for Failed

    // Reads the whole file.
    static SettingsFileRead from(const std::filesystem::path& file);
};

// How a settings store reads its file; tests put failures in its place.
using SettingsReader = std::function<SettingsFileRead(const std::filesystem::path&)>;

// Replaces `file` with `bytes` so that it is never seen half-written and nothing planted in
// its folder is written through: a temporary file of a new random name beside it, created
// exclusively (O_EXCL | O_NOFOLLOW, so no link is followed) and readable by the user alone,
// written and flushed to disk, then renamed over the file. Returns 0 or the errno of the
// step that failed (the temporary is then removed).
int replaceFileSafely(const std::filesystem::path& file, const std::string& bytes);

}  // namespace tw
