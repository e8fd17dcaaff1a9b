/*
 * Runs both directions through one helper: the text is converted into a string of its own, then
 * cut to fit and copied into the static buffer.
 */
#include "Classes/platform/TextConversion.h"

#include <cstring>
#include <optional>
#include <string>

#include "Classes/platform/WireText.h"
#include "device/TextCodec.h"

namespace {

char g_szConversionBuffer[TEXT_CONVERSION_BUFFER_SIZE];

// Clears the shared buffer and fills it with `result`, cut to fit with its NUL.
const char* intoSharedBuffer(const std::optional<std::string>& result, bool resultIsUtf8) {
    std::memset(g_szConversionBuffer, 0, sizeof(g_szConversionBuffer));
    if (!result) return g_szConversionBuffer;
    // One byte is held back: the copy brings no NUL, so the zero fill supplies it after at most
    // 4095 bytes of text.
    const std::size_t capacity = sizeof(g_szConversionBuffer) - 1;
    const std::size_t length =
        resultIsUtf8 ? utf8FitLength(*result, capacity) : gbkFitLength(*result, capacity);
    std::memcpy(g_szConversionBuffer, result->data(), length);
    return g_szConversionBuffer;
}

const char* convert(const char* text, const char* from, const char* to, bool toUtf8) {
    if (text == nullptr || *text == '\0') return intoSharedBuffer(std::string(), toUtf8);
    // The converted string is complete before the buffer is cleared.
    return intoSharedBuffer(tw::device::convertText(text, from, to), toUtf8);
}

}  // namespace

const char* GBKToUTF8(const char* text) {
    return convert(text, tw::device::kWireCharset, tw::device::kUtf8Charset, true);
}

const char* UTF8ToGBK(const char* text) {
    return convert(text, tw::device::kUtf8Charset, tw::device::kWireCharset, false);
}
