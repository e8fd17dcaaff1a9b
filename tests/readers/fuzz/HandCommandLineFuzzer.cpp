// Fuzz target for tilewright-hand's command line: the input's NUL-separated pieces as its
// arguments. A question it accepts holds game tiles only, no kind more than four times, and
// gets an answer from the rules (which the fuzzer thereby feeds with any valid hand).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/tilewright-hand/HandQuery.h"
#include "apps/tilewright-hand/HandReport.h"
#include "tests/readers/fuzz/FuzzInput.h"

namespace {

bool isGameTile(BYTE cbCard) {
    const BYTE cbValue = cbCard & 0x0F;
    const bool bSuit = (cbCard >> 4 == 1 || cbCard >> 4 == 2) && cbValue >= 1 && cbValue <= 9;
    return bSuit || (cbCard >= 0x35 && cbCard <= 0x37);
}

void checkQuery(const HandQuery& query) {
    std::array<int, 256> counts{};
    auto add = [&counts](BYTE cbCard) {
        if (!isGameTile(cbCard) || ++counts[cbCard] > 4) std::abort();
    };
    for (BYTE cbCard : query.hand) add(cbCard);
    if (query.command == HandQuery::Command::Win) add(query.cbTile);
    for (const tagWeaveItem& meld : query.weave) {
        for (BYTE cbCard : meld.cbCardData) {
            if (cbCard != 0) add(cbCard);
        }
    }
    if (query.weave.size() > MAX_WEAVE || query.kept.size() > MAX_WEAVE) std::abort();
    if (query.wChairID >= GAME_PLAYER) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HandQuery query;
    try {
        query = parseHandQuery(tw::fuzz::argumentsOf(data, size));
    } catch (const CLI::Error&) {
        return 0;
    }
    checkQuery(query);
    const std::string report = reportHandQuery(query);
    if (report.empty() || report.front() != '{' || report.back() != '}') std::abort();
    return 0;
}
