/*
 * Formats a finished hand as one JSON object. HandLine::text fixes the order of the fields and
 * passes each to a LineWriter, whose chained calls append to the same string.
 */
#include "Classes/table/HandLine.h"

#include <charconv>
#include <string_view>

namespace {

// Writes the line into one growing text: numbers straight into it, without a string each.
class LineWriter {
  public:
    explicit LineWriter(std::string& text) : m_text(text) {}

    LineWriter& raw(std::string_view part) {
        m_text += part;
        return *this;
    }
    LineWriter& number(long long value) {
        // The longest 64-bit number takes 20 characters with its sign, so the conversion cannot
        // run out of room and its error is not checked.
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof(digits), value);
        // to_chars writes no terminating zero, so the end comes from result.ptr.
        m_text.append(digits, result.ptr);
        return *this;
    }
    template <class T>
    LineWriter& array(const T (&values)[GAME_PLAYER]) {
        raw("[");
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            if (wChairID > 0) raw(",");
            // number takes a long long, so BYTE values come out as digits and not as characters.
            number(values[wChairID]);
        }
        return raw("]");
    }
    // Lists the chairs with a nonzero win kind: kinds {0, 5, 3} give [1,2], and a hand without a
    // winner gives [].
    LineWriter& winners(const GameEndInfo& end) {
        raw("[");
        bool bFirst = true;
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            if (end.dwChiHuKind[wChairID] == 0) continue;
            if (!bFirst) raw(",");
            number(wChairID);
            // The comma depends on the first winner written, not on chair 0, which may not have
            // won.
            bFirst = false;
        }
        return raw("]");
    }

  private:
    std::string& m_text;
};

}  // namespace

std::string HandLine::text() const {
    // pGameEnd must be set and must outlive this call; it is read without a check.
    const GameEndInfo& end = *pGameEnd;
    std::string line;
    line.reserve(256 + extraFields.size());
    LineWriter writer(line);
    writer.raw("{\"hand\":").number(nHand).raw(",\"banker\":").number(wBankerUser);
    writer.raw(",\"winners\":").winners(end).raw(",\"provider\":");
    if (end.wProvideUser == INVALID_CHAIR) {
        writer.raw("null");
    } else {
        writer.number(end.wProvideUser);
    }
    writer.raw(",\"card\":").number(end.cbProvideCard);
    writer.raw(",\"scores\":").array(end.lGameScore).raw(",\"main\":").array(end.dwChiHuRight);
    writer.raw(",\"sub\":").array(end.dwChiHuSubRight).raw(",\"ming\":").array(end.bMingPai);
    writer.raw(",\"left\":").number(cbLeftCardCount).raw(",\"seed\":\"").raw(seed.hex()).raw("\"");
    // The extra fields go in as they are, without escaping; the comma before them is added here,
    // so they must not begin with one.
    if (!extraFields.empty()) writer.raw(",").raw(extraFields);
    writer.raw("}");
    return line;
}
