// Fuzz target for hand records (a record file, a row of the hand history): a text that reads
// as a record writes back as the same record, and its fair deal check and its replay, with
// and without its seed, run through every message whatever the bytes say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "Classes/rules/FairShuffle.h"
#include "Classes/table/HandRecord.h"
#include "Classes/table/HandVerifier.h"
#include "Classes/table/ReplayTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = HandRecord::fromText(text);
    if (!record) return 0;
    if (HandRecord::fromText(record->text()) != record) std::abort();
    const HandVerdict verdict = verifyHand(*record);
    if (verdict.isFair() != verdict.detail.empty()) std::abort();
    std::optional<DealingOrder> order;
    if (record->seed) order = dealingOrder(*record->seed);
    ReplayTable open(record->wOwnChair, order);
    ReplayTable own(record->wOwnChair, std::nullopt);
    for (const HandRecord::Message& message : record->messages) {
        open.apply(message);
        own.apply(message);
    }
    (void)record->ownScore();
    return 0;
}
