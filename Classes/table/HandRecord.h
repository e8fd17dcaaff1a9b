#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/rules/HandSeed.h"
#include "Classes/table/GameMessages.h"

// One finished hand as one chair saw it: where and when it was played, the chairs' names,
// the room's commitment and the seed (once known), and every game message the chair received
// (sub command and bytes, as on the wire) from the deal to the hand's end. It is what the
// history keeps, what the replay plays back and what the fair deal check reads. Offline the
// seed is known at once, so every hand can be opened; online once the room reveals it.
struct HandRecord {
    struct Message {
        WORD wSubCmdID = 0;
        std::vector<BYTE> data;
        bool operator==(const Message&) const = default;
    };

    static constexpr const char* kOfflinePlace = "本地";

    std::string place;           // kOfflinePlace, or the room's name
    std::int64_t startedAt = 0;  // seconds since 1970
    WORD wOwnChair = 0;
    WORD wTableID = 0;
    DWORD dwHandNumber = 0;
    std::string names[GAME_PLAYER];
    std::string commitment;  // 64 hex digits; empty offline
    std::optional<HandSeed> seed;
    std::vector<Message> messages;

    // The hand's end as the chair heard it; nothing when the record stops before it.
    std::optional<CMD_S_GameEnd> gameEnd() const;
    // The own chair's score in the hand, 0 without an end.
    LONG ownScore() const;

    // A line-based text of the record (docs/hand-records.md), and back. Reading returns
    // nothing for a text that is not a whole record.
    std::string text() const;
    static std::optional<HandRecord> fromText(std::string_view text);

    bool operator==(const HandRecord&) const = default;
};
