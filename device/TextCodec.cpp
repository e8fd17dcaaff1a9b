#include "device/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace tw::device {
namespace {

// Owns one iconv descriptor for the length of a conversion.
class IconvHandle {
  public:
    IconvHandle(const char* from, const char* to) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid()) iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

  private:
    iconv_t m_cd;
};

bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes of one UTF-8 character starting at `text`; 1 for a byte that starts none.
std::size_t utf8SequenceLength(const unsigned char* text, std::size_t left) {
    std::size_t length = 1;
    if (text[0] >= 0xF0 && text[0] <= 0xF4) {
        length = 4;
    } else if (text[0] >= 0xE0) {
        length = 3;
    } else if (text[0] >= 0xC2 && text[0] <= 0xDF) {
        length = 2;
    }
    if (length > left) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if (!isUtf8Continuation(text[i])) return 1;
    }
    return length;
}

// Bytes of one GBK character starting at `text`: two for a lead byte with a valid trail byte.
std::size_t gbkSequenceLength(const unsigned char* text, std::size_t left) {
    const bool lead = text[0] >= 0x81 && text[0] <= 0xFE;
    const bool trail = left >= 2 && text[1] >= 0x40 && text[1] <= 0xFE && text[1] != 0x7F;
    return lead && trail ? 2 : 1;
}

bool isUtf8(const char* charset) {
    return strcasecmp(charset, kUtf8Charset) == 0 || strcasecmp(charset, "utf8") == 0;
}

// Bytes to skip, as one unconvertible character, at `text` in `charset`.
std::size_t skipLength(const char* charset, const unsigned char* text, std::size_t left) {
    if (isUtf8(charset)) return utf8SequenceLength(text, left);
    if (strcasecmp(charset, kWireCharset) == 0 || strcasecmp(charset, "CP936") == 0 ||
        strcasecmp(charset, "GB2312") == 0) {
        return gbkSequenceLength(text, left);
    }
    return 1;
}

// Characters the wire charset lacks but shows with a look-alike it has: the midline
// ellipsis of the preset chat phrases becomes the ordinary ellipsis.
struct LookAlike {
    std::string_view character;
    std::string_view replacement;
};
constexpr LookAlike kLookAlikes[] = {{"\u22EF", "\u2026"}};

std::string_view lookAlikeFor(std::string_view character) {
    for (const LookAlike& entry : kLookAlikes) {
        if (entry.character == character) return entry.replacement;
    }
    return {};
}

// Runs iconv over the input until it is used up or a byte does not convert; returns 0, or
// iconv's error for that byte.
int convertRun(iconv_t cd, char*& input, std::size_t& inputLeft, std::string& result) {
    char chunk[256];
    for (;;) {
        char* output = chunk;
        std::size_t outputLeft = sizeof(chunk);
        const std::size_t rc = iconv(cd, &input, &inputLeft, &output, &outputLeft);
        const int error = rc == static_cast<std::size_t>(-1) ? errno : 0;
        result.append(chunk, output - chunk);
        if (error != E2BIG) return error;
    }
}

// Appends what stands for the unconvertible character at `input`: its look-alike, or '?'.
void convertUnconvertible(iconv_t cd, const char* fromCharset, std::string_view character,
                          std::string& result) {
    const std::string_view replacement = isUtf8(fromCharset) ? lookAlikeFor(character) : "";
    if (!replacement.empty()) {
        char* input = const_cast<char*>(replacement.data());
        std::size_t inputLeft = replacement.size();
        if (convertRun(cd, input, inputLeft, result) == 0) return;
    }
    result.push_back('?');
}

}  // namespace

std::optional<std::string> convertText(std::string_view text, const char* fromCharset,
                                       const char* toCharset) {
    IconvHandle handle(fromCharset, toCharset);
    if (!handle.valid()) return std::nullopt;

    std::string result;
    char* input = const_cast<char*>(text.data());
    std::size_t inputLeft = text.size();
    while (inputLeft > 0) {
        const int error = convertRun(handle.get(), input, inputLeft, result);
        if (error == 0) break;
        // A bad or unrepresentable character (EILSEQ), or one cut off at the end (EINVAL).
        const std::size_t skip =
            error == EINVAL
                ? inputLeft
                : skipLength(fromCharset, reinterpret_cast<unsigned char*>(input), inputLeft);
        convertUnconvertible(handle.get(), fromCharset, std::string_view(input, skip), result);
        input += skip;
        inputLeft -= skip;
    }
    char chunk[16];
    char* output = chunk;
    std::size_t outputLeft = sizeof(chunk);
    iconv(handle.get(), nullptr, nullptr, &output, &outputLeft);
    result.append(chunk, output - chunk);
    return result;
}

}  // namespace tw::device
