/*
 * Stores a hand record as lines of "key value" text and reads it back, and finds the hand's result
 * among its messages. text writes a version line, the fixed fields, the optional ones and then the
 * messages in order. fromText checks the version line, cuts the rest into lines and hands each to
 * readLine, where the first line that does not fit rejects the whole record. A key added to text
 * therefore needs a branch in readLine too.
 */
#include "Classes/table/HandRecord.h"

#include <charconv>
#include <cstring>

#include "Classes/rules/Sha256.h"
#include "Classes/table/GameProtocol.h"

namespace {

// fromText needs exactly this line, so changing it makes records already saved unreadable.
constexpr std::string_view kFirstLine = "tilewright-hand-record 1";

// Free text such as names is stored as hex, so a space or newline in it cannot break the line
// format.
std::string hexOf(std::string_view text) {
    return tw::toHex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::optional<std::string> textOfHex(std::string_view hex) {
    const auto bytes = tw::fromHex(hex);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// The whole text has to be the number: an empty value, "12x" or one too large for T fails.
template <class T>
bool readNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// One "key value" line of the record into the record; false for a line that does not fit.
bool readLine(std::string_view key, std::string_view value, HandRecord& record) {
    if (key == "place") {
        auto place = textOfHex(value);
        if (place) record.place = *place;
        return place.has_value();
    }
    if (key == "started") return readNumber(value, record.startedAt);
    // The range check matters later: ownScore uses this chair as an array index.
    if (key == "chair")
        return readNumber(value, record.wOwnChair) && record.wOwnChair < GAME_PLAYER;
    if (key == "table") return readNumber(value, record.wTableID);
    if (key == "hand") return readNumber(value, record.dwHandNumber);
    if (key == "commitment") {
        record.commitment = std::string(value);
        // The field is already set when this check fails, but fromText then drops the whole
        // record.
        return value.size() == 64 && tw::fromHex(value);
    }
    if (key == "seed") {
        record.seed = HandSeed::fromHex(value);
        return record.seed.has_value();
    }
    // Exactly one digit may follow, and it must be a chair's: with three chairs "name2" fills
    // names[2], while "name3" is refused.
    if (key.starts_with("name") && key.size() == 5 && key[4] >= '0' && key[4] < '0' + GAME_PLAYER) {
        auto name = textOfHex(value);
        if (name) record.names[key[4] - '0'] = *name;
        return name.has_value();
    }
    if (key == "message") {
        // The value holds two parts, so "106 0a0b" becomes sub command 106 with the two bytes 0a
        // and 0b.
        const std::size_t space = value.find(' ');
        HandRecord::Message message;
        if (space == std::string_view::npos ||
            !readNumber(value.substr(0, space), message.wSubCmdID))
            return false;
        const auto data = tw::fromHex(value.substr(space + 1));
        if (!data) return false;
        message.data = *data;
        // Messages are appended, so they keep the order of their lines; for the other keys a
        // repeated line replaces the earlier value.
        record.messages.push_back(std::move(message));
        return true;
    }
    // An unknown key is an error and is not skipped.
    return false;
}

}  // namespace

std::optional<CMD_S_GameEnd> HandRecord::gameEnd() const {
    for (const Message& message : messages) {
        // The size must match before the bytes are copied, or memcpy could read past the data; an
        // end message of another length is passed over.
        if (message.wSubCmdID == SUB_S_GAME_END && message.data.size() == sizeof(CMD_S_GameEnd)) {
            CMD_S_GameEnd end;
            // Copied rather than cast, since a byte vector does not hold a CMD_S_GameEnd object to
            // point at.
            std::memcpy(&end, message.data.data(), sizeof(end));
            return end;
        }
    }
    return std::nullopt;
}

LONG HandRecord::ownScore() const {
    const auto end = gameEnd();
    // The two parts are added: a game score of 6 and a piao score of -2 give 4. wOwnChair must be
    // below GAME_PLAYER.
    return end ? end->lGameScore[wOwnChair] + end->lPiaoScore[wOwnChair] : 0;
}

std::string HandRecord::text() const {
    std::string out = std::string(kFirstLine) + "\n";
    out += "place " + hexOf(place) + "\n";
    out += "started " + std::to_string(startedAt) + "\n";
    out += "chair " + std::to_string(wOwnChair) + "\n";
    out += "table " + std::to_string(wTableID) + "\n";
    out += "hand " + std::to_string(dwHandNumber) + "\n";
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        out += "name" + std::to_string(wChairID) + " " + hexOf(names[wChairID]) + "\n";
    }
    // The commitment and the seed get a line only when present; without one, reading leaves the
    // field empty.
    if (!commitment.empty()) out += "commitment " + commitment + "\n";
    if (seed) out += "seed " + seed->hex() + "\n";
    for (const Message& message : messages) {
        out +=
            "message " + std::to_string(message.wSubCmdID) + " " + tw::toHex(message.data) + "\n";
    }
    return out;
}

std::optional<HandRecord> HandRecord::fromText(std::string_view text) {
    if (!text.starts_with(kFirstLine) || !text.substr(kFirstLine.size()).starts_with('\n'))
        return std::nullopt;
    text.remove_prefix(kFirstLine.size() + 1);
    HandRecord record;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Each line must end in a newline, the last one too, so a text cut off in the middle of a
        // line is refused.
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // Split at the first space only, because the value of a message line contains a space of
        // its own.
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        if (!readLine(line.substr(0, space), line.substr(space + 1), record)) return std::nullopt;
    }
    return record;
}
