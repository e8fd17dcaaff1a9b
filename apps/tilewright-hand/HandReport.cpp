/*
 * Answers a checked HandQuery with one JSON object, put together as plain text. For win, ready and
 * decompose the tile list first becomes counts per tile index, the form in which LocalGameLogic
 * takes a hand, and the results are turned back into tile texts. Verify instead parses the record
 * text and passes it to verifyHand. Strings are quoted but not escaped, so labels and details must
 * hold no quotes, backslashes or control characters.
 */
#include "apps/tilewright-hand/HandReport.h"

#include "Classes/rules/ChiHuRightCatalog.h"
#include "Classes/rules/LocalGameLogic.h"

namespace {

// Wrapped in a struct so that it copies by value, which lets winningTiles take a tile away without
// touching its caller's counts.
struct IndexArray {
    BYTE cbCount[MAX_INDEX] = {};
};

IndexArray countTiles(const LocalGameLogic& logic, const std::vector<BYTE>& cards) {
    IndexArray result;
    logic.switchToCardIndex(cards.data(), static_cast<BYTE>(cards.size()), result.cbCount);
    return result;
}

// Appends the parts from left to right. Numbers must go through std::to_string first, since +=
// would take an integer as a single character.
template <class... Parts>
std::string concat(const Parts&... parts) {
    std::string text;
    ((text += parts), ...);
    return text;
}

std::string quoted(const std::string& text) { return concat("\"", text, "\""); }

// A JSON array (or, with braces, object body) of already written items.
std::string listed(const std::vector<std::string>& items, const char* open = "[",
                   const char* close = "]") {
    std::string text = open;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ',';
        text += items[i];
    }
    text += close;
    return text;
}

std::string tileList(const std::vector<BYTE>& cards) {
    std::vector<std::string> items;
    for (BYTE cbCard : cards) items.push_back(quoted(tileText(cbCard)));
    return listed(items);
}

DWORD rightWord(const CChiHuRight& right) {
    DWORD dwRight = 0;
    right.GetRightData(&dwRight, 1);
    return dwRight;
}

std::string reportWin(LocalGameLogic& logic, const HandQuery& query) {
    IndexArray hand = countTiles(logic, query.hand);
    CChiHuRight main, sub;
    BYTE cbResult = logic.analyseChiHuCard(
        hand.cbCount, query.weave.data(), static_cast<BYTE>(query.weave.size()), query.cbTile, main,
        sub, query.wChairID, query.kept.data(), static_cast<BYTE>(query.kept.size()));
    // A hand that does not win has no other keys, so a reader must look at "win" first.
    if (cbResult != WIK_CHI_HU) return "{\"win\":false}";
    DWORD dwMain = rightWord(main);
    DWORD dwSub = rightWord(sub);
    std::vector<std::string> labels;
    // The main pattern's label, if the catalogue has one, comes before the sub labels.
    if (const char* pszMain = ChiHuRightCatalog::mainLabel(dwMain))
        labels.push_back(quoted(pszMain));
    for (const std::string& label : ChiHuRightCatalog::subLabels(dwSub)) {
        labels.push_back(quoted(label));
    }
    // The two multiply: a main rank of 4 with a sub factor of 2 would give 8.
    DWORD dwFactor = logic.getChiHuActionRank(main) * ChiHuRightCatalog::subFactor(dwSub);
    return concat("{\"win\":true,\"main\":", std::to_string(dwMain),
                  ",\"sub\":", std::to_string(dwSub), ",\"labels\":", listed(labels),
                  ",\"factor\":", std::to_string(dwFactor), "}");
}

// The tiles with which the hand, after discarding cbDiscardIndex, wins (short test).
std::vector<BYTE> winningTiles(const LocalGameLogic& logic, IndexArray hand, BYTE cbDiscardIndex,
                               const HandQuery& query) {
    // The caller must pass an index that the hand holds, or the BYTE count would wrap from 0 to
    // 255.
    --hand.cbCount[cbDiscardIndex];
    const std::uint64_t uTiles = logic.analyseWinningTiles(hand.cbCount, query.weave.data(),
                                                           static_cast<BYTE>(query.weave.size()));
    std::vector<BYTE> tiles;
    for (BYTE j = 0; j < MAX_INDEX; ++j) {
        // Bit j stands for tile index j, so a mask of binary 101 gives the tiles of indices 0 and
        // 2. The shift is defined only while MAX_INDEX is at most 64.
        if ((uTiles >> j) & 1) tiles.push_back(logic.switchToCardData(j));
    }
    return tiles;
}

std::string reportReady(const LocalGameLogic& logic, const HandQuery& query) {
    IndexArray hand = countTiles(logic, query.hand);
    BYTE cbWeaveCount = static_cast<BYTE>(query.weave.size());
    // Found by a separate analysis, not derived from the discards listed below.
    bool bReady =
        logic.analyseTingCard(hand.cbCount, query.weave.data(), cbWeaveCount) == WIK_LISTEN;
    std::vector<std::string> discards;
    for (BYTE i = 0; i < MAX_INDEX; ++i) {
        // Each kind is tried once however many are held, so 11,11,11 gives a single entry and no
        // key appears twice in the object.
        if (hand.cbCount[i] == 0) continue;
        std::vector<BYTE> tiles = winningTiles(logic, hand, i, query);
        // Discards that leave nothing to win on are left out; if that holds for all of them, the
        // object is empty.
        if (tiles.empty()) continue;
        discards.push_back(
            concat(quoted(tileText(logic.switchToCardData(i))), ":", tileList(tiles)));
    }
    tagKouCardResult kept = {};
    // The counts are still those of the whole hand, before any discard, so "kou" is not tied to
    // one entry of "discards".
    logic.analyseCouCard(hand.cbCount, query.weave.data(), cbWeaveCount, kept);
    std::vector<BYTE> keptTiles(kept.cbCardData, kept.cbCardData + kept.cbCardCount);
    return concat("{\"ready\":", bReady ? "true" : "false",
                  ",\"discards\":", listed(discards, "{", "}"), ",\"kou\":", tileList(keptTiles),
                  "}");
}

const char* kindName(BYTE cbWeaveKind) {
    switch (cbWeaveKind) {
        case WIK_PENG:
            return "peng";
        case WIK_GANG:
            return "gang";
        case WIK_LEFT:
            return "left";
        case WIK_CENTER:
            return "center";
        case WIK_RIGHT:
            return "right";
        default:
            return "none";
    }
}

std::string reportDecompose(const LocalGameLogic& logic, const HandQuery& query) {
    IndexArray hand = countTiles(logic, query.hand);
    AnalyseItemArray items;
    logic.analyseCard(hand.cbCount, query.weave.data(), static_cast<BYTE>(query.weave.size()),
                      items);
    std::vector<std::string> entries;
    for (const auto& object : items) {
        tagAnalyseItem item = object->getStruct();
        std::vector<std::string> meldTexts;
        // Each entry has MAX_WEAVE pairs of kind and centre tile, such as ["peng","11"].
        for (int k = 0; k < MAX_WEAVE; ++k) {
            meldTexts.push_back(listed(
                {quoted(kindName(item.cbWeaveKind[k])), quoted(tileText(item.cbCenterCard[k]))}));
        }
        entries.push_back(concat("{\"eye\":", quoted(tileText(item.cbCardEye)),
                                 ",\"melds\":", listed(meldTexts), "}"));
    }
    return concat("{\"items\":", listed(entries), "}");
}

}  // namespace

HandVerdict verdictOfQuery(const HandQuery& query) {
    const auto record = HandRecord::fromText(query.recordText);
    // The query carries only the text, so it is parsed here again; one filled in without
    // readRecordFile gets a verdict too instead of an empty record being dereferenced.
    if (!record) return HandVerdict{HandVerdict::Status::Unreadable, "not a hand record"};
    return verifyHand(*record);
}

std::string reportHandQuery(const HandQuery& query) {
    LocalGameLogic logic;
    switch (query.command) {
        case HandQuery::Command::Win:
            return reportWin(logic, query);
        case HandQuery::Command::Ready:
            return reportReady(logic, query);
        case HandQuery::Command::Decompose:
            return reportDecompose(logic, query);
        case HandQuery::Command::Verify: {
            const HandVerdict verdict = verdictOfQuery(query);
            return std::string("{\"fair\":") + (verdict.isFair() ? "true" : "false") +
                   ",\"status\":\"" + verdict.word() + "\",\"detail\":\"" + verdict.detail + "\"}";
        }
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new command lacks its case.
    return "{}";
}
