#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Classes/rules/RuleTypes.h"

// The room's two table messages about a hand's seed, in a plain ASCII text any client can
// show: before the deal the commitment "DEAL-COMMIT T<table> H<hand> <64 hex>" (the SHA-256
// of the seed with the table and hand number), after the hand the seed itself
// "DEAL-SEED T<table> H<hand> <64 hex>". The game parses them to keep both with the hand and
// shows a short form in its marquee.
struct FairDealNotice {
    enum class Kind { Commitment, Seed };

    Kind kind = Kind::Commitment;
    WORD wTableID = 0;
    DWORD dwHandNumber = 0;
    std::string hex;  // 64 lower-case hex digits

    std::string text() const;
    // What the marquee shows: the hand number and the first eight digits.
    std::string shortText() const;
    // Nothing for any text that is not exactly one of the two messages.
    static std::optional<FairDealNotice> parse(std::string_view text);
};
