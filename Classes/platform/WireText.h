#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Helpers for the fixed-size text fields of wire structures and records. A field from the
// wire need not hold its terminating NUL: it is read up to its NUL or its size, never past.
// Texts copied into a field are cut so that the field keeps its NUL and, for UTF-8 and GBK,
// no character is split.

// The text of a wire field: up to the first NUL or `size` bytes.
std::string_view fieldText(const char* field, std::size_t size);

// Longest prefix of `text` of at most `capacity` bytes that ends on a character boundary.
std::size_t utf8FitLength(std::string_view text, std::size_t capacity);
std::size_t gbkFitLength(std::string_view text, std::size_t capacity);

// Copies `text` into a field of `size` bytes: zero-filled, at most size - 1 bytes of text,
// not splitting a UTF-8 (or GBK) character.
void copyUtf8Field(char* field, std::size_t size, std::string_view text);
void copyGbkField(char* field, std::size_t size, std::string_view text);

// GBKToUTF8 of a wire field read as fieldText(), copied into a UTF-8 record field.
void convertGbkFieldToUtf8(char* field, std::size_t size, const char* wireField,
                           std::size_t wireSize);
// UTF8ToGBK of a record text, copied into a wire field.
void convertUtf8ToGbkField(char* wireField, std::size_t wireSize, const char* text);

template <std::size_t N, std::size_t M>
void convertGbkFieldToUtf8(char (&field)[N], const char (&wireField)[M]) {
    convertGbkFieldToUtf8(field, N, wireField, M);
}
template <std::size_t N>
void convertUtf8ToGbkField(char (&wireField)[N], const char* text) {
    convertUtf8ToGbkField(wireField, N, text);
}
