#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/SettingsFile.h"

namespace tw {

// UserDefault is the stored settings: strings, flags and numbers by key, read with a default
// when missing. Every change is written at once to one file per user (see replaceFileSafely:
// never half-written, readable by the user alone, as it may hold the password digest).
// Values are never logged.
//
// Nothing stored is lost to a bad file: the readable lines of a damaged file are used (keys
// this version does not know too) and the damaged file is kept as FILE.damaged before the
// first save replaces it; a file that exists but cannot be read is logged and never
// overwritten (changes then stay in memory). The first failed save of a store is told to the
// write-failure listener (the game shows it to the player); every failure is logged.
// The file format is SettingsText's.
class UserDefault {
  public:
    explicit UserDefault(std::filesystem::path file,
                         SettingsReader reader = SettingsFileRead::from);

    // The settings of the user running the program: $XDG_CONFIG_HOME/tilewright/settings
    // (~/.config when XDG_CONFIG_HOME is unset), or the file given to setSharedFile().
    static UserDefault& shared();
    // Points shared() at another file (tests, or a --settings option); reloads it.
    static void setSharedFile(const std::filesystem::path& file);
    static std::filesystem::path defaultFile();

    // Called with the file the first time a save of a store fails; empty: nobody is told.
    using WriteFailureListener = std::function<void(const std::filesystem::path& file)>;
    static void setWriteFailureListener(WriteFailureListener listener);

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    bool hasKey(const std::string& key) const { return m_values.count(key) != 0; }

    // Saves the file, unless the key already holds the value and the file holds it too.
    void setStringForKey(const std::string& key, const std::string& value);
    // Sets every key of `values` with a single save of the file.
    void setStringsForKeys(const std::vector<std::pair<std::string, std::string>>& values);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void removeKey(const std::string& key);

    const std::filesystem::path& file() const { return m_file; }
    // Where a damaged file is kept: FILE.damaged.
    std::filesystem::path damagedFile() const;
    // False when the last write failed (it is logged); the values in memory stay.
    bool lastWriteSucceeded() const { return m_lastWriteOk; }

  private:
    void load(const SettingsReader& reader);
    bool keepDamagedFile();
    void write();
    void writeFailed(const char* reason, int error);
    bool isSaved() const;

    std::filesystem::path m_file;
    std::map<std::string, std::string> m_values;
    std::string m_damagedBytes;  // a damaged file as read, until it is kept beside
    bool m_damaged = false;
    bool m_unreadable = false;  // the file exists but could not be read: never overwritten
    bool m_lastWriteOk = true;
    bool m_failureTold = false;
};

}  // namespace tw
