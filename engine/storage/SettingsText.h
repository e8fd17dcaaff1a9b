#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace tw {

// The text form of the stored settings: a first line "tilewright-settings 1", then one
// "key=value" line per key, with '\\', '\n', '\r' and '=' inside keys and values written as
// "\\\\", "\\n", "\\r", "\\e". Reading is forgiving, so that one bad line never costs the
// others: every readable line is kept (keys it does not know too), CRLF line ends and blank
// lines are accepted, and what it cannot read is counted.
struct SettingsText {
    std::map<std::string, std::string> values;
    std::size_t badLines = 0;    // lines without '=', with an empty key or a bad escape
    bool headerMissing = false;  // the first line is not the header (then read as a key line)

    bool damaged() const { return headerMissing || badLines > 0; }

    static SettingsText read(std::string_view text);
    static std::string write(const std::map<std::string, std::string>& values);
};

}  // namespace tw
