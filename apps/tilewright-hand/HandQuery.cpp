/*
 * Turns the command line into a checked HandQuery. CLI11 first stores raw texts in a shared
 * HandArguments, and the chosen subcommand notes its command there. The final callback then
 * converts and checks everything together, because the right hand size depends on both the command
 * and the melds. The first check that fails throws a HandInputError. A record to verify takes its
 * own path, where the file must parse but no tile checks run.
 */
#include "apps/tilewright-hand/HandQuery.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>

#include "Classes/rules/ActionCodes.h"
#include "Classes/rules/LocalGameLogic.h"
#include "Classes/table/HandRecord.h"

namespace {

// The raw texts of one command line, checked once the whole line is read.
struct HandArguments {
    HandQuery::Command command = HandQuery::Command::Win;
    // Only win fills tile, kept and chair. An empty melds, kept or chair counts as an option not
    // given.
    std::string hand, tile, melds, kept, chair, record;
};

// A hand's record is a few kilobytes; anything far beyond is no record (and a device that
// never ends is not read to its end).
constexpr std::size_t kLargestRecord = 1 << 20;

// The whole text of a hand record file, checked to be one.
std::string readRecordFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw HandInputError("cannot read the record file '" + path + "'");
    // Asks for one byte more than the limit, so a text of exactly kLargestRecord bytes passes
    // while a longer one shows by its size.
    std::string text(kLargestRecord + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    // Reaching the end of a short file sets the eof and fail bits but not bad, so only a real read
    // error throws here.
    if (file.bad()) throw HandInputError("cannot read the record file '" + path + "'");
    if (text.size() > kLargestRecord || !HandRecord::fromText(text)) {
        throw HandInputError("'" + path + "' is not a hand record");
    }
    return text;
}

// Empty items are kept, so that parseTile refuses a stray comma: "11,,12" gives "11", "" and "12",
// and an empty text gives one empty item.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        // Without a further comma the length is npos - start, still far beyond the end, and substr
        // cuts it to the rest of the text.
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
        // Zeroed first, because a peng fills three entries only: peng:11 leaves the fourth at 0,
        // which checkKindCounts skips.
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
    // The length is tested first, so text[0] exists and "12" is not taken for chair 1.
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
        // Counts before comparing, so the fifth tile throws: with 11,11 in the hand, peng:11
        // raises the count to 3, 4 and then 5.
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
    // A meld takes the place of three tiles, and so does a gang, whose fourth tile is extra. Ready
    // with one meld expects 14 - 3 = 11 tiles, win with two expects 13 - 6 = 7. The subtraction is
    // unsigned and would wrap below zero; the meld limit in parseMelds prevents that, as four
    // melds still leave 13 - 12 = 1.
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

// Every kept-back tile names a triplet of the concealed hand, and none is named twice.
void checkKept(const HandQuery& query) {
    if (query.kept.size() > MAX_WEAVE) throw HandInputError("too many kept-back tiles (at most 4)");
    for (size_t i = 0; i < query.kept.size(); ++i) {
        const BYTE cbCard = query.kept[i];
        const std::string text = tileText(cbCard);
        for (size_t j = 0; j < i; ++j) {
            if (query.kept[j] == cbCard)
                throw HandInputError("kept-back tile " + text + " given twice");
        }
        // Only the concealed hand is counted, not the winning tile: with 23,23 in HAND and 23 as
        // TILE, two are held and 23 cannot be kept back.
        const auto nHeld = std::count(query.hand.begin(), query.hand.end(), cbCard);
        if (nHeld == 0) throw HandInputError("kept-back tile " + text + " is not in HAND");
        if (nHeld < 3) {
            throw HandInputError("kept-back tile " + text + " is no triplet in HAND (" +
                                 std::to_string(nHeld) + " held)");
        }
    }
}

HandQuery checkedQuery(const HandArguments& arguments) {
    HandQuery query;
    query.command = arguments.command;
    // Has to return before the hand is parsed: verify leaves that text empty, and parseTile
    // refuses an empty item.
    if (query.command == HandQuery::Command::Verify) {
        query.recordText = readRecordFile(arguments.record);
        return query;
    }
    query.hand = parseTileList(arguments.hand);
    if (query.command == HandQuery::Command::Win) query.cbTile = parseTile(arguments.tile);
    if (!arguments.melds.empty()) query.weave = parseMelds(arguments.melds);
    if (!arguments.kept.empty()) query.kept = parseTileList(arguments.kept);
    if (!arguments.chair.empty()) query.wChairID = parseChair(arguments.chair);
    // Runs after the melds are parsed, since their number sets the expected size. For ready and
    // decompose cbTile is still 0 and kept is empty, so the later checks pass over them.
    checkHandSize(query);
    checkKindCounts(query);
    checkKept(query);
    return query;
}

// One subcommand: HAND (and for win TILE) and the flags it takes.
CLI::App* addCommand(CLI::App& app, const std::shared_ptr<HandArguments>& arguments,
                     HandQuery::Command command, const std::string& name,
                     const std::string& description) {
    CLI::App* sub = app.add_subcommand(name, description);
    sub->add_option("HAND", arguments->hand, "concealed tiles, comma-separated hex: 11,12,35")
        ->required();
    if (command == HandQuery::Command::Win) {
        sub->add_option("TILE", arguments->tile, "the tile tested as the winning one")->required();
        sub->add_option("--kou", arguments->kept, "kept-back triplets of HAND: 23,...");
        sub->add_option("--chair", arguments->chair, "the winner's chair, 0, 1 or 2");
    }
    sub->add_option("--melds", arguments->melds, "exposed melds: peng:11,gang:22");
    // Runs only for the subcommand found on the line. The captured pointer also keeps the texts
    // alive that the options write to.
    sub->parse_complete_callback([arguments, command] { arguments->command = command; });
    return sub;
}

}  // namespace

std::string tileText(BYTE cbCard) {
    char buffer[4];
    // The width of 2 pads with a zero, so 5 becomes "05"; a byte never needs more than two digits
    // and the terminator.
    std::snprintf(buffer, sizeof(buffer), "%02x", cbCard);
    return buffer;
}

BYTE parseTile(const std::string& text) {
    std::string digits = text;
    // A bare "0x" is too short to be stripped and fails below, as x is no hex digit.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
    }
    bool bHex = !digits.empty() && digits.size() <= 2;
    // The cast matters: isxdigit is undefined for a negative char.
    for (char c : digits) bHex = bHex && std::isxdigit(static_cast<unsigned char>(c));
    if (!bHex) throw HandInputError("invalid tile '" + text + "'");
    const auto cbCard = static_cast<BYTE>(std::stoul(digits, nullptr, 16));
    // The high digit is the suit and the low one the value: 0x15 is suit 1, value 5. 0x1a fails
    // with value 10, and the single digit "5" fails with suit 0.
    const BYTE cbValue = cbCard & 0x0F;
    const BYTE cbColor = cbCard >> 4;
    const bool bSuit = (cbColor == 1 || cbColor == 2) && cbValue >= 1 && cbValue <= 9;
    const bool bDragon = cbCard >= 0x35 && cbCard <= 0x37;
    if (!bSuit && !bDragon) throw HandInputError("invalid tile '" + text + "'");
    return cbCard;
}

std::vector<BYTE> parseTileList(const std::string& text) {
    std::vector<BYTE> cards;
    for (const std::string& item : splitList(text)) cards.push_back(parseTile(item));
    return cards;
}

void describeHandCommandLine(CLI::App& app, HandQuery& query) {
    // Shared, because app.parse runs after this function has returned and the options refer to
    // these strings by reference.
    auto arguments = std::make_shared<HandArguments>();
    app.name("tilewright-hand");
    app.description("A hand in, its win, patterns and score or its waiting tiles out, as JSON.");
    app.footer(
        "Tiles are hex bytes without 0x: 11-19 bamboo, 21-29 dots, 35 red, 36 green and 37 white "
        "dragon.");
    // Exactly one subcommand, as they all write into the same arguments.
    app.require_subcommand(1);
    addCommand(app, arguments, HandQuery::Command::Win, "win", "does HAND win on TILE, and how");
    addCommand(app, arguments, HandQuery::Command::Ready, "ready",
               "which discards leave HAND ready, and on which tiles");
    addCommand(app, arguments, HandQuery::Command::Decompose, "decompose",
               "every way HAND splits into melds and an eye");
    CLI::App* verify = app.add_subcommand(
        "verify", "does the hand in RECORD match its seed (exit 3 when not, or not yet known)");
    verify->add_option("RECORD", arguments->record, "a hand record file")->required();
    verify->parse_complete_callback(
        [arguments] { arguments->command = HandQuery::Command::Verify; });
    // Runs once the whole line is parsed. The query is assigned only after all checks have passed,
    // so a failure leaves it unchanged; it is held by reference and must outlive the parse.
    app.final_callback([arguments, &query] { query = checkedQuery(*arguments); });
}

HandQuery parseHandQuery(const std::vector<std::string>& args) {
    CLI::App app;
    HandQuery query;
    describeHandCommandLine(app, query);
    // This overload of CLI11's parse takes its arguments from the back of the vector, so they go
    // in reversed.
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    return query;
}
