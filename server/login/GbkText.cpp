/*
 * Converts texts between the fixed, NUL-terminated GBK fields of the wire and the UTF-8 used
 * inside the server. Reading is strict and yields none for a bad field; writing cuts the text to
 * fit, with toField leaving the cutting to fromUtf8.
 */
#include "server/login/GbkText.h"

#include <cstring>

#include "device/TextCodec.h"

namespace tw::server {

namespace {

// Length of the GBK character starting with `lead`: one byte for ASCII, two otherwise.
std::size_t characterLength(unsigned char lead) { return lead < 0x80 ? 1 : 2; }

}  // namespace

std::optional<std::string> GbkText::fieldToUtf8(const char* field, std::size_t size) {
    const void* end = std::memchr(field, '\0', size);
    if (end == nullptr) return std::nullopt;
    const std::string_view gbk(field, static_cast<const char*>(end) - field);
    // An empty field is a valid empty text, not a failure.
    if (gbk.empty()) return std::string();
    const auto utf8 =
        tw::device::convertText(gbk, tw::device::kWireCharset, tw::device::kUtf8Charset);
    if (!utf8) return std::nullopt;
    const auto back =
        tw::device::convertText(*utf8, tw::device::kUtf8Charset, tw::device::kWireCharset);
    if (!back || *back != gbk) return std::nullopt;
    return utf8;
}

std::string GbkText::fromUtf8(std::string_view utf8, std::size_t maxBytes) {
    const auto gbk =
        tw::device::convertText(utf8, tw::device::kUtf8Charset, tw::device::kWireCharset);
    if (!gbk) return std::string();
    // With maxBytes 5 and three two-byte characters, cut goes 0, 2, 4; the next step would reach
    // 6, so 4 bytes are kept.
    std::size_t cut = 0;
    while (cut < gbk->size()) {
        const std::size_t next = cut + characterLength(static_cast<unsigned char>((*gbk)[cut]));
        if (next > maxBytes || next > gbk->size()) break;
        cut = next;
    }
    return gbk->substr(0, cut);
}

void GbkText::toField(std::string_view utf8, char* field, std::size_t size) {
    std::memset(field, 0, size);
    // Without this return, size - 1 would wrap round to a huge limit.
    if (size == 0) return;
    const std::string gbk = fromUtf8(utf8, size - 1);
    std::memcpy(field, gbk.data(), gbk.size());
}

}  // namespace tw::server
