#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace tw {

// UserDefault is the stored settings: strings, flags and numbers by key, read with a default
// when missing. Every change is written at once to one file per user, through a temporary file
// and a rename, created readable by the user alone (it may hold the password digest), so the
// file is never left half-written. A damaged file is reported in the log and read as empty.
// Values are never logged.
//
// File format: a first line "tilewright-settings 1", then one "key=value" line per key, with
// '\\', '\n', '\r' and '=' inside keys and values written as "\\\\", "\\n", "\\r", "\\e".
class UserDefault {
public:
    explicit UserDefault(std::filesystem::path file);

    // The settings of the user running the program: $XDG_CONFIG_HOME/tilewright/settings
    // (~/.config when XDG_CONFIG_HOME is unset), or the file given to setSharedFile().
    static UserDefault& shared();
    // Points shared() at another file (tests, or a --settings option); reloads it.
    static void setSharedFile(const std::filesystem::path& file);
    static std::filesystem::path defaultFile();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    bool hasKey(const std::string& key) const { return m_values.count(key) != 0; }

    void setStringForKey(const std::string& key, const std::string& value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void removeKey(const std::string& key);

    const std::filesystem::path& file() const { return m_file; }
    // False when the last write failed (it is logged); the values in memory stay.
    bool lastWriteSucceeded() const { return m_lastWriteOk; }

private:
    void load();
    void write();

    std::filesystem::path m_file;
    std::map<std::string, std::string> m_values;
    bool m_lastWriteOk = true;
};

}  // namespace tw
