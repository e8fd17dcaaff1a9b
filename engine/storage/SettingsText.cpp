/*
 * Turns a map of settings into text and back. write() escapes keys and values so that a raw line
 * end or '=' in its output is always a separator, which lets read() cut lines and keys before it
 * unescapes anything. escape() and unescape() must therefore change together. Lines that cannot be
 * read are counted in the result and the loop goes on.
 */
#include "engine/storage/SettingsText.h"

#include <optional>

namespace tw {

namespace {

constexpr std::string_view kHeader = "tilewright-settings 1";

std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '=':
                out += "\\e";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Undoes escape(): the four characters a\eb become a=b. A backslash at the end or before an
// unknown letter gives no value, so the whole line is refused.
std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'e':
                out += '=';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// One "key=value" line into values; false when it cannot be read.
bool readLine(std::string_view line, std::map<std::string, std::string>& values) {
    // The first '=' splits the line, so a hand-written "k=a=b" gives k the value "a=b".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    std::optional<std::string> key = unescape(line.substr(0, eq));
    std::optional<std::string> value = unescape(line.substr(eq + 1));
    // An empty value is accepted, an empty key is not.
    if (!key || !value || key->empty()) return false;
    // When a key is repeated, its last readable line wins.
    values[*key] = std::move(*value);
    return true;
}

}  // namespace

SettingsText SettingsText::read(std::string_view text) {
    SettingsText result;
    bool first = true;
    // Empty text never enters the loop, so it counts as undamaged, with no values.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Escaped values hold no raw '\r': one before the line end is a CRLF line end.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const bool header = first && line == kHeader;
        // A blank first line counts as a missing header too; a header on the second line is then a
        // bad line, as it has no '='.
        if (first && !header) result.headerMissing = true;
        first = false;
        if (header || line.empty()) continue;
        if (!readLine(line, result.values)) ++result.badLines;
    }
    return result;
}

// The map is sorted by key, so equal settings give equal bytes.
std::string SettingsText::write(const std::map<std::string, std::string>& values) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values) {
        out += escape(key);
        out += '=';
        out += escape(value);
        out += '\n';
    }
    return out;
}

}  // namespace tw
