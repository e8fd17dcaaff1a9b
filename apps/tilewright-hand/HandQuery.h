#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "Classes/rules/RuleConstants.h"
#include "Classes/rules/tagWeaveItem.h"

// One question to the hand analyser, read from the command line and checked: every tile a
// game tile, the concealed hand the right size for its melds, no kind more than four times,
// every kept-back tile a triplet of the hand, given once.
struct HandQuery {
    enum class Command { Win, Ready, Decompose, Verify };

    Command command = Command::Win;
    std::vector<BYTE> hand;           // concealed tiles (for win: without the tile)
    BYTE cbTile = 0;                  // win: the tested tile
    std::vector<tagWeaveItem> weave;  // --melds
    std::vector<BYTE> kept;           // win: --kou
    WORD wChairID = 0;                // win: --chair
    std::string recordText;           // verify: the hand record read from RECORD
};

// Bad input, with the one-line message the program prints. A parse error, so that the
// command line reports it like CLI11's own errors.
class HandInputError : public CLI::ValidationError {
  public:
    explicit HandInputError(const std::string& message) : CLI::ValidationError(message) {}
};

// Describes the analyser's command line (subcommands win, ready, decompose, verify) in app; after a
// successful app.parse, query holds the checked question.
void describeHandCommandLine(CLI::App& app, HandQuery& query);

// Reads argv (without the program name); throws CLI::Error (CLI::CallForHelp for --help,
// HandInputError for a bad hand, other CLI::ParseError for a malformed command line).
HandQuery parseHandQuery(const std::vector<std::string>& args);

// "15" or "0x15" to a game tile (11-19, 21-29, 35-37); throws HandInputError.
BYTE parseTile(const std::string& text);
// A tile byte as the analyser writes it: two lowercase hex digits ("15", "3f").
std::string tileText(BYTE cbCard);
// Comma-separated tiles; throws HandInputError.
std::vector<BYTE> parseTileList(const std::string& text);
