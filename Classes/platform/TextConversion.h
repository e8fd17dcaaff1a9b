#pragma once

#include <cstddef>

// Conversions between the servers' GBK wire texts and the UTF-8 texts of records and labels.
// Both write their NUL-terminated result into one shared buffer and return it, so a result
// stays valid only until the next conversion: callers copy it at once. Main thread only.
// A result that would not fit the buffer is cut at a character boundary; an empty input, or
// a conversion that is unavailable, gives the empty text. Never null.

constexpr std::size_t TEXT_CONVERSION_BUFFER_SIZE = 4096;

const char* GBKToUTF8(const char* text);
const char* UTF8ToGBK(const char* text);
