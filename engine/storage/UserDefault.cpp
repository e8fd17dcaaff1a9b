/*
 * Holds the settings in a map that is loaded once, at construction, and saved whole after a
 * change. Setters change the map first and then call write(), which refuses to replace an
 * unreadable file and puts a damaged one aside before it saves. Failures on that path meet in
 * writeFailed(), which logs them and tells the listener once per store. The flags set by loading
 * and saving also decide, through isSaved(), whether setting an unchanged value may skip the save.
 */
#include "engine/storage/UserDefault.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/SettingsText.h"

namespace tw {

namespace {

std::unique_ptr<UserDefault>& sharedInstance() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

// One listener serves every store in the process, not only the shared one.
UserDefault::WriteFailureListener& failureListener() {
    static UserDefault::WriteFailureListener listener;
    return listener;
}

}  // namespace

// The reader is used for this one load and not kept; saving always goes through
// replaceFileSafely().
UserDefault::UserDefault(std::filesystem::path file, SettingsReader reader)
    : m_file(std::move(file)) {
    load(reader);
}

std::filesystem::path UserDefault::defaultFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // A variable that is set but empty counts as unset. With HOME=/home/user the result is
    // /home/user/.config/tilewright/settings; without HOME it starts at ./.config.
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : ".") / ".config";
    }
    return base / "tilewright" / "settings";
}

UserDefault& UserDefault::shared() {
    auto& instance = sharedInstance();
    if (!instance) instance = std::make_unique<UserDefault>(defaultFile());
    return *instance;
}

void UserDefault::setSharedFile(const std::filesystem::path& file) {
    // This destroys the previous shared store, so a reference obtained earlier from shared() must
    // not be used afterwards.
    sharedInstance() = std::make_unique<UserDefault>(file);
}

void UserDefault::setWriteFailureListener(WriteFailureListener listener) {
    failureListener() = std::move(listener);
}

std::filesystem::path UserDefault::damagedFile() const { return m_file.string() + ".damaged"; }

void UserDefault::load(const SettingsReader& reader) {
    m_values.clear();
    SettingsFileRead read = reader(m_file);
    if (read.status == SettingsFileRead::Status::Absent) return;  // every key has its default
    if (read.status == SettingsFileRead::Status::Failed) {
        // The map stays empty, so getters give their defaults, and this flag makes each later
        // write() stop before it touches the file.
        m_unreadable = true;
        log("settings file %s cannot be read (%s); it is left as it is and changes are not saved",
            m_file.c_str(), std::strerror(read.error));
        return;
    }
    SettingsText text = SettingsText::read(read.bytes);
    m_values = std::move(text.values);
    // Only the values were moved out of text; the count and the header flag that damaged() reads
    // are still intact.
    if (!text.damaged()) return;
    m_damaged = true;
    // The raw bytes are kept because the parsed values no longer contain the lines that could not
    // be read.
    m_damagedBytes = std::move(read.bytes);
    log("settings file %s is damaged (%zu unreadable lines%s); its readable keys are used and "
        "it is kept as %s when the settings are next saved",
        m_file.c_str(), text.badLines, text.headerMissing ? ", no header" : "",
        damagedFile().c_str());
}

// Keeps the damaged file as read beside the new one, once; false when that failed.
bool UserDefault::keepDamagedFile() {
    if (!m_damaged) return true;
    if (int error = replaceFileSafely(damagedFile(), m_damagedBytes)) {
        writeFailed("the damaged file could not be kept", error);
        // The flag and the bytes stay set, so the next save tries again; until the copy succeeds,
        // write() does not replace the original.
        return false;
    }
    log("kept the damaged settings file as %s", damagedFile().c_str());
    m_damaged = false;
    m_damagedBytes.clear();
    return true;
}

void UserDefault::write() {
    if (m_unreadable) {
        writeFailed("the file could not be read, so it is not replaced", 0);
        return;
    }
    std::error_code ec;
    // With an error code this does not throw. If the folder is still missing, creating the
    // temporary file fails and that error is reported.
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ec);
    if (!keepDamagedFile()) return;
    if (int error = replaceFileSafely(m_file, SettingsText::write(m_values))) {
        writeFailed("write failed", error);
        return;
    }
    // A success after a failure clears the failed state, but m_failureTold stays set, so the
    // listener is not called again for this store.
    m_lastWriteOk = true;
}

void UserDefault::writeFailed(const char* reason, int error) {
    m_lastWriteOk = false;
    log("could not save settings file %s: %s%s%s", m_file.c_str(), reason, error ? ": " : "",
        error ? std::strerror(error) : "");
    if (m_failureTold) return;
    // Set before the call, so a listener that itself changes a setting and fails to save is not
    // called again from within.
    m_failureTold = true;
    if (failureListener()) failureListener()(m_file);
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // Only these exact spellings count: "True" or "1" gives the default.
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    char* end = nullptr;
    float value = std::strtof(it->second.c_str(), &end);
    // The whole text must be a number. "1.5x" stops at the x and gives the default; so does "",
    // where strtof() does not move end at all.
    return (end && *end == '\0' && end != it->second.c_str()) ? value : defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    const auto found = m_values.find(key);
    // After a failed save, setting the same value again does not return here, so it retries the
    // write.
    if (found != m_values.end() && found->second == value && isSaved()) return;
    m_values[key] = value;
    write();
}

void UserDefault::setStringsForKeys(
    const std::vector<std::pair<std::string, std::string>>& values) {
    // A key given twice ends with its later value.
    for (const auto& [key, value] : values) m_values[key] = value;
    write();
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    std::ostringstream text;
    // Nine significant digits are enough for a float to be read back exactly: 0.1f is stored as
    // 0.100000001.
    text.precision(9);
    text << value;
    setStringForKey(key, text.str());
}

// What is in memory is what the file holds: no damaged file waits to be kept and the last
// save succeeded, so saving the same values again would change nothing.
bool UserDefault::isSaved() const { return !m_damaged && !m_unreadable && m_lastWriteOk; }

void UserDefault::removeKey(const std::string& key) {
    if (m_values.erase(key) != 0) write();
}

}  // namespace tw
