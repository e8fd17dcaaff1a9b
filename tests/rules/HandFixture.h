/*
 * Turns short strings of hex tile bytes into the count arrays and meld items that the rules code
 * takes, and tile lists back into the same notation. Tests build a hand with counts or melds, run
 * the rules on it, and compare lists through hex, so a failed expectation prints readable tiles.
 */
#pragma once

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/rules/LocalGameLogic.h"

// Hands written the way players read them: tile bytes in hex, space separated ("11 12 35").
namespace rules_test {

inline std::vector<BYTE> tiles(const std::string& text) {
    std::vector<BYTE> result;
    std::istringstream in(text);
    std::string word;
    while (in >> word) result.push_back(static_cast<BYTE>(std::stoul(word, nullptr, 16)));
    return result;
}

struct IndexArray {
    std::array<BYTE, MAX_INDEX> cbCount{};
    BYTE* data() { return cbCount.data(); }
    const BYTE* data() const { return cbCount.data(); }
    BYTE operator[](BYTE cbIndex) const { return cbCount[cbIndex]; }
};

inline IndexArray counts(const std::string& text) {
    LocalGameLogic logic;
    IndexArray result;
    // The text must hold valid tiles only: switchToCardIndex answers MAX_INDEX for others, which
    // is one past the end of cbCount.
    for (BYTE cbCard : tiles(text)) ++result.cbCount[logic.switchToCardIndex(cbCard)];
    return result;
}

// Melds from "peng:11 gang:22".
inline std::vector<tagWeaveItem> melds(const std::string& text) {
    std::vector<tagWeaveItem> result;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        tagWeaveItem item = {};
        std::string kind = word.substr(0, word.find(':'));
        item.cbWeaveKind = kind == "gang" ? WIK_GANG : WIK_PENG;
        item.cbCenterCard =
            static_cast<BYTE>(std::stoul(word.substr(word.find(':') + 1), nullptr, 16));
        // "gang:22" fills four bytes with 0x22; "peng:11" fills three and leaves the fourth at the
        // zero set above.
        for (int k = 0; k < (kind == "gang" ? 4 : 3); ++k) item.cbCardData[k] = item.cbCenterCard;
        result.push_back(item);
    }
    return result;
}

// "11 12 13" of a tile list, for readable failure messages and expectations.
inline std::string hex(const BYTE* cbCard, int nCount) {
    std::string text;
    char buffer[4];
    for (int i = 0; i < nCount; ++i) {
        std::snprintf(buffer, sizeof(buffer), "%02x", cbCard[i]);
        if (i > 0) text += ' ';
        text += buffer;
    }
    return text;
}

}  // namespace rules_test
