#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw::device {

// Charset names of the two sides of every conversion: the wire charset of the servers (GBK,
// which contains GB2312) and the framework's UTF-8.
inline constexpr const char* kWireCharset = "GBK";
inline constexpr const char* kUtf8Charset = "UTF-8";

// Converts `text` from one charset to the other with iconv. A byte sequence that does not
// convert (invalid in the source, or a character the target cannot hold) becomes one '?'
// and the conversion goes on, so one bad byte never empties a whole text. None when the
// conversion itself is unavailable (iconv does not know a charset).
std::optional<std::string> convertText(std::string_view text, const char* fromCharset,
                                       const char* toCharset);

}  // namespace tw::device
