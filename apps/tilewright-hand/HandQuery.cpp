#include "apps/tilewright-hand/HandQuery.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "Classes/rules/ActionCodes.h"
#include "Classes/rules/LocalGameLogic.h"

namespace {

const char* kUsage =
    "usage: tilewright-hand win HAND TILE [--melds peng:11,gang:22] [--kou 23,...] [--chair N] | "
    "ready HAND [--melds ...] | decompose HAND [--melds ...]";

std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

std::vector<tagWeaveItem> parseMelds(const std::string& text) {
    std::vector<tagWeaveItem> weave;
    for (const std::string& item : splitList(text)) {
        size_t colon = item.find(':');
        std::string kind = item.substr(0, colon);
        if (colon == std::string::npos || (kind != "peng" && kind != "gang")) {
            throw HandInputError("invalid meld '" + item + "' (expected peng:TILE or gang:TILE)");
        }
        tagWeaveItem meld = {};
        meld.cbWeaveKind = kind == "peng" ? WIK_PENG : WIK_GANG;
        meld.cbCenterCard = parseTile(item.substr(colon + 1));
        for (int k = 0; k < (kind == "peng" ? 3 : 4); ++k) meld.cbCardData[k] = meld.cbCenterCard;
        weave.push_back(meld);
    }
    if (weave.size() > MAX_WEAVE) throw HandInputError("too many melds (at most 4)");
    return weave;
}

WORD parseChair(const std::string& text) {
    if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + GAME_PLAYER) {
        throw HandInputError("invalid chair '" + text + "' (expected 0, 1 or 2)");
    }
    return static_cast<WORD>(text[0] - '0');
}

// No kind may occur more than four times among the hand, the tile and the melds.
void checkKindCounts(const HandQuery& query) {
    LocalGameLogic logic;
    std::array<int, MAX_INDEX> counts{};
    auto add = [&](BYTE cbCard) {
        if (++counts[logic.switchToCardIndex(cbCard)] > 4) {
            throw HandInputError("more than four tiles of kind " + tileText(cbCard));
        }
    };
    for (BYTE cbCard : query.hand) add(cbCard);
    if (query.cbTile != 0) add(query.cbTile);
    for (const tagWeaveItem& meld : query.weave) {
        for (BYTE cbCard : meld.cbCardData) {
            if (cbCard != 0) add(cbCard);
        }
    }
}

void checkHandSize(const HandQuery& query) {
    size_t nMelds = query.weave.size();
    size_t nExpected = (query.command == HandQuery::Command::Win ? 13 : 14) - 3 * nMelds;
    if (query.hand.size() > nExpected) {
        throw HandInputError("too many tiles: " + std::to_string(query.hand.size()) + " in HAND, " +
                             std::to_string(nExpected) + " expected with " +
                             std::to_string(nMelds) + " melds");
    }
    if (query.hand.size() < nExpected) {
        throw HandInputError("too few tiles: " + std::to_string(query.hand.size()) + " in HAND, " +
                             std::to_string(nExpected) + " expected with " +
                             std::to_string(nMelds) + " melds");
    }
}

HandQuery::Command parseCommand(const std::string& text) {
    if (text == "win") return HandQuery::Command::Win;
    if (text == "ready") return HandQuery::Command::Ready;
    if (text == "decompose") return HandQuery::Command::Decompose;
    throw HandInputError("unknown command '" + text + "'; " + kUsage);
}

}  // namespace

std::string tileText(BYTE cbCard) {
    char buffer[4];
    std::snprintf(buffer, sizeof(buffer), "%02x", cbCard);
    return buffer;
}

BYTE parseTile(const std::string& text) {
    std::string digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
    }
    bool bHex = !digits.empty() && digits.size() <= 2;
    for (char c : digits) bHex = bHex && std::isxdigit(static_cast<unsigned char>(c));
    if (!bHex) throw HandInputError("invalid tile '" + text + "'");
    BYTE cbCard = static_cast<BYTE>(std::stoul(digits, nullptr, 16));
    LocalGameLogic logic;
    if (!logic.isValidCard(cbCard)) throw HandInputError("invalid tile '" + text + "'");
    return cbCard;
}

std::vector<BYTE> parseTileList(const std::string& text) {
    std::vector<BYTE> cards;
    for (const std::string& item : splitList(text)) cards.push_back(parseTile(item));
    return cards;
}

HandQuery parseHandQuery(const std::vector<std::string>& args) {
    if (args.size() < 2) throw HandInputError(kUsage);
    HandQuery query;
    query.command = parseCommand(args[0]);
    query.hand = parseTileList(args[1]);
    size_t next = 2;
    if (query.command == HandQuery::Command::Win) {
        if (args.size() < 3) throw HandInputError(kUsage);
        query.cbTile = parseTile(args[2]);
        next = 3;
    }
    bool bMelds = false, bKept = false, bChair = false;
    bool bWin = query.command == HandQuery::Command::Win;
    for (; next < args.size(); next += 2) {
        const std::string& flag = args[next];
        bool bKnown = flag == "--melds" || (bWin && (flag == "--kou" || flag == "--chair"));
        if (!bKnown) throw HandInputError("unknown flag '" + flag + "'");
        if (next + 1 >= args.size()) throw HandInputError("flag " + flag + " needs a value");
        bool& bSeen = flag == "--melds" ? bMelds : flag == "--kou" ? bKept : bChair;
        if (bSeen) throw HandInputError("flag " + flag + " given twice");
        bSeen = true;
        const std::string& value = args[next + 1];
        if (flag == "--melds") query.weave = parseMelds(value);
        if (flag == "--kou") query.kept = parseTileList(value);
        if (flag == "--chair") query.wChairID = parseChair(value);
    }
    if (query.kept.size() > MAX_WEAVE) throw HandInputError("too many kept-back tiles (at most 4)");
    checkHandSize(query);
    checkKindCounts(query);
    return query;
}
