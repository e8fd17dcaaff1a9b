#include "engine/storage/UserDefault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"

namespace tw {

namespace {

const char* const kHeader = "tilewright-settings 1";

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '=': out += "\\e"; break;
            default: out += c;
        }
    }
    return out;
}

std::optional<std::string> unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 'e': out += '='; break;
            default: return std::nullopt;
        }
    }
    return out;
}

std::optional<std::map<std::string, std::string>> parse(std::istream& in) {
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return std::nullopt;
    std::map<std::string, std::string> values;
    while (std::getline(in, line)) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) return std::nullopt;
        auto key = unescape(line.substr(0, eq));
        auto value = unescape(line.substr(eq + 1));
        if (!key || !value || key->empty()) return std::nullopt;
        values[*key] = *value;
    }
    return values;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::unique_ptr<UserDefault>& sharedInstance() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

}  // namespace

UserDefault::UserDefault(std::filesystem::path file) : m_file(std::move(file)) { load(); }

std::filesystem::path UserDefault::defaultFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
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
    sharedInstance() = std::make_unique<UserDefault>(file);
}

void UserDefault::load() {
    m_values.clear();
    std::ifstream in(m_file, std::ios::binary);
    if (!in) return;  // no file yet: every key has its default
    auto values = parse(in);
    if (!values) {
        log("settings file %s is damaged; reading it as empty", m_file.c_str());
        return;
    }
    m_values = std::move(*values);
}

void UserDefault::write() {
    std::ostringstream out;
    out << kHeader << '\n';
    for (const auto& [key, value] : m_values) out << escape(key) << '=' << escape(value) << '\n';
    const std::string data = out.str();

    std::error_code ec;
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ec);
    const std::string temp = m_file.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), m_file.c_str()) == 0;
    if (!ok) {
        log("could not write settings file %s: %s", m_file.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
    }
    m_lastWriteOk = ok;
}

std::string UserDefault::getStringForKey(const std::string& key,
                                         const std::string& defaultValue) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    char* end = nullptr;
    float value = std::strtof(it->second.c_str(), &end);
    return (end && *end == '\0' && end != it->second.c_str()) ? value : defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    m_values[key] = value;
    write();
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setStringForKey(key, value ? "true" : "false");
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    std::ostringstream text;
    text.precision(9);
    text << value;
    setStringForKey(key, text.str());
}

void UserDefault::removeKey(const std::string& key) {
    if (m_values.erase(key) != 0) write();
}

}  // namespace tw
