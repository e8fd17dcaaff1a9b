/*
 * Writes a seed notice as its one-line table message, shortens it for display, and reads such a
 * message back. parse consumes the text from the front: the leading word sets the kind, takeNumber
 * strips the table and then the hand, and what remains must be the digits alone.
 */
#include "Classes/table/FairDealNotice.h"

#include <charconv>

#include "Classes/rules/Sha256.h"

namespace {

constexpr std::string_view kCommitWord = "DEAL-COMMIT";
constexpr std::string_view kSeedWord = "DEAL-SEED";
constexpr std::size_t kHexDigits = 64;

// Reads "<letter><decimal> " from the front of text into value.
template <class T>
bool takeNumber(std::string_view& text, char letter, T& value) {
    if (text.size() < 2 || text[0] != letter) return false;
    const char* first = text.data() + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Refuses a missing number, one too large for T ("T70000 " for a WORD) and one not followed by
    // a space.
    if (error != std::errc{} || end == first || end == last || *end != ' ') return false;
    // end points at the space, so the extra 1 drops it too: "T5 H12 ab" becomes "H12 ab".
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

}  // namespace

std::string FairDealNotice::text() const {
    const std::string_view word = kind == Kind::Commitment ? kCommitWord : kSeedWord;
    return std::string(word) + " T" + std::to_string(wTableID) + " H" +
           std::to_string(dwHandNumber) + " " + hex;
}

std::string FairDealNotice::shortText() const {
    const char* what = kind == Kind::Commitment ? "发牌承诺" : "发牌种子";
    return "第" + std::to_string(dwHandNumber) + "局" + what + " " + hex.substr(0, 8) + "…";
}

std::optional<FairDealNotice> FairDealNotice::parse(std::string_view text) {
    FairDealNotice notice;
    // The space is checked separately so that a longer word with the same beginning does not pass.
    if (text.starts_with(kCommitWord) && text.substr(kCommitWord.size()).starts_with(' ')) {
        text.remove_prefix(kCommitWord.size() + 1);
    } else if (text.starts_with(kSeedWord) && text.substr(kSeedWord.size()).starts_with(' ')) {
        notice.kind = Kind::Seed;
        text.remove_prefix(kSeedWord.size() + 1);
    } else {
        return std::nullopt;
    }
    if (!takeNumber(text, 'T', notice.wTableID)) return std::nullopt;
    if (!takeNumber(text, 'H', notice.dwHandNumber)) return std::nullopt;
    // The length must match exactly, so a trailing space or newline is refused as well.
    if (text.size() != kHexDigits || !tw::fromHex(text)) return std::nullopt;
    // Upper-case digits are accepted but stored in lower case ('A' is 65, 'a' is 97), so hex has
    // one form for comparing.
    for (char c : text) notice.hex += static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c);
    return notice;
}
