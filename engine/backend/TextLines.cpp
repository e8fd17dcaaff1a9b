#include "engine/backend/TextLines.h"

#include <string_view>

namespace tw {

namespace {

// The byte length of the UTF-8 character that starts with `lead` (1 for a stray byte).
std::size_t charLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::vector<std::string_view> splitChars(std::string_view text) {
    std::vector<std::string_view> chars;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = charLength(static_cast<unsigned char>(text[at]));
        if (at + length > text.size()) length = text.size() - at;
        chars.push_back(text.substr(at, length));
        at += length;
    }
    return chars;
}

// Characters that may not begin a line: closing punctuation and marks that belong to the
// character before them.
bool closesText(std::string_view c) {
    static constexpr std::string_view kClosing[] = {
        ",",  ".",  "!",  "?",  ";",  ":",  ")",  "]",  "}", "~", "，", "。", "、", "！", "？",
        "；", "：", "）", "】", "」", "』", "》", "〉", "”", "’", "…",  "⋯",  "～", "·"};
    for (std::string_view closing : kClosing) {
        if (c == closing) return true;
    }
    return false;
}

std::string joined(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += chars[i];
    return text;
}

// Where the line that starts at `from` ends: after the most characters that fit, moved back
// to the last space when the line has one, else back past characters that may not begin the
// next line (keeping at least one character on this line).
std::size_t lineEnd(const std::vector<std::string_view>& chars, std::size_t from, float maxWidth,
                    const std::function<float(const std::string&)>& measure) {
    std::size_t end = from + 1;
    while (end < chars.size() && chars[end] != "\n" &&
           measure(joined(chars, from, end + 1)) <= maxWidth) {
        ++end;
    }
    if (end >= chars.size() || chars[end] == "\n" || chars[end] == " ") return end;
    for (std::size_t space = end; space > from + 1; --space) {
        if (chars[space - 1] == " ") return space;
    }
    std::size_t cut = end;
    while (cut > from + 1 && closesText(chars[cut])) --cut;
    return closesText(chars[cut]) ? end : cut;
}

}  // namespace

std::vector<std::string> breakTextLines(const std::string& utf8, float maxWidth,
                                        const std::function<float(const std::string&)>& measure) {
    const std::vector<std::string_view> chars = splitChars(utf8);
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < chars.size()) {
        if (chars[from] == "\n") {
            lines.emplace_back();
            ++from;
            continue;
        }
        const std::size_t end = lineEnd(chars, from, maxWidth, measure);
        std::string line = joined(chars, from, end);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        from = end;
        if (from < chars.size() && chars[from] == " ") ++from;
        if (from < chars.size() && chars[from] == "\n") ++from;
    }
    if (!utf8.empty() && utf8.back() == '\n') lines.emplace_back();
    return lines;
}

}  // namespace tw
