#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tw::server {

// The GBK texts of the wire, as the server reads and writes them.
struct GbkText {
    // The UTF-8 form of a NUL-terminated text in a fixed field of `size` bytes; none when
    // the field has no NUL or the bytes are not valid GBK (a text must come back exactly).
    static std::optional<std::string> fieldToUtf8(const char* field, std::size_t size);
    // The GBK form of a UTF-8 text, cut at a character boundary to at most `maxBytes`
    // (characters that GBK lacks become '?').
    static std::string fromUtf8(std::string_view utf8, std::size_t maxBytes);
    // Copies the GBK form of `utf8` into a field of `size` bytes, NUL-terminated.
    static void toField(std::string_view utf8, char* field, std::size_t size);
};

}  // namespace tw::server
