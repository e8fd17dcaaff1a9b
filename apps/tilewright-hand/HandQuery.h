#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/rules/RuleConstants.h"
#include "Classes/rules/tagWeaveItem.h"

// One question to the hand analyser, read from the command line and checked: every tile
// valid, the concealed hand the right size for its melds, no kind more than four times.
struct HandQuery {
    enum class Command { Win, Ready, Decompose };

    Command command = Command::Win;
    std::vector<BYTE> hand;           // concealed tiles (for win: without the tile)
    BYTE cbTile = 0;                  // win: the tested tile
    std::vector<tagWeaveItem> weave;  // --melds
    std::vector<BYTE> kept;           // win: --kou
    WORD wChairID = 0;                // win: --chair
};

// Bad input, with the one-line message the program prints.
class HandInputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads argv (without the program name); throws HandInputError.
HandQuery parseHandQuery(const std::vector<std::string>& args);

// "15" or "0x15" to a valid tile byte; throws HandInputError.
BYTE parseTile(const std::string& text);
// A tile byte as the analyser writes it: two lowercase hex digits ("15", "3f").
std::string tileText(BYTE cbCard);
// Comma-separated tiles; throws HandInputError.
std::vector<BYTE> parseTileList(const std::string& text);
