#pragma once

#include <string>

#include "Classes/table/HandRecord.h"

// The fair deal check of one hand record: with the seed, the commitment must be the seed's,
// the chair's deal and its draws must be the seed's tiles in dealing order, and every tile
// any chair showed (discards, melds, opened hands, the hands at the end) must be one that
// chair held by the seed's deal and draws (a replay table with the dealing order runs
// through the record). The first message that does not fit is named.
struct HandVerdict {
    enum class Status { Fair, NoSeed, Mismatch, Unreadable };

    Status status = Status::NoSeed;
    // Where it failed, for the history and tilewright-hand verify (empty when fair).
    std::string detail;

    bool isFair() const { return status == Status::Fair; }
    // The short word the history shows: 公平, 未公开, 不符 or 损坏.
    const char* word() const;
};

HandVerdict verifyHand(const HandRecord& record);
