/*
 * Moves text between fixed-size fields and strings. Each copy first finds how much fits on a
 * character boundary, then zero-fills the field and copies that much; the converting versions
 * first pass the text through TextConversion.
 */
#include "Classes/platform/WireText.h"

#include <cstring>

#include "Classes/platform/TextConversion.h"

std::string_view fieldText(const char* field, std::size_t size) {
    const void* end = std::memchr(field, '\0', size);
    return {field, end ? static_cast<const char*>(end) - field : size};
}

std::size_t utf8FitLength(std::string_view text, std::size_t capacity) {
    if (text.size() <= capacity) return text.size();
    // text[length] is the first byte left out; while it is a continuation byte, the cut would
    // split a character. For "a" plus a three-byte character and capacity 3, length falls from 3
    // to 1.
    std::size_t length = capacity;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return length;
}

std::size_t gbkFitLength(std::string_view text, std::size_t capacity) {
    if (text.size() <= capacity) return text.size();
    // A GBK trail byte can look like a lead byte, so the scan runs from the start: two double-byte
    // characters in capacity 3 give 2.
    std::size_t length = 0;
    while (length < capacity) {
        const auto lead = static_cast<unsigned char>(text[length]);
        const std::size_t step = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
        if (length + step > capacity) break;
        length += step;
    }
    return length;
}

namespace {

void copyField(char* field, std::size_t size, std::string_view text, std::size_t length) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), length);
}

}  // namespace

void copyUtf8Field(char* field, std::size_t size, std::string_view text) {
    // For size 0, size - 1 would wrap round to a huge capacity.
    if (size == 0) return;
    copyField(field, size, text, utf8FitLength(text, size - 1));
}

void copyGbkField(char* field, std::size_t size, std::string_view text) {
    if (size == 0) return;
    copyField(field, size, text, gbkFitLength(text, size - 1));
}

void convertGbkFieldToUtf8(char* field, std::size_t size, const char* wireField,
                           std::size_t wireSize) {
    // GBKToUTF8 takes no length, so the text needs the NUL that the wire field may lack.
    const std::string terminated(fieldText(wireField, wireSize));
    copyUtf8Field(field, size, GBKToUTF8(terminated.c_str()));
}

void convertUtf8ToGbkField(char* wireField, std::size_t wireSize, const char* text) {
    copyGbkField(wireField, wireSize, UTF8ToGBK(text));
}
