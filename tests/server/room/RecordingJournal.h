#pragma once

#include <functional>
#include <vector>

#include "server/room/HandJournal.h"

// A hand journal in memory: the hands a table wrote, with their commands, and a call made
// for each command as it is written (before the table plays it). A failing journal refuses
// every write.
class RecordingJournal : public HandJournal {
  public:
    std::optional<std::int64_t> handStarted(const JournalHandStart& start) override {
        if (bFailing) return std::nullopt;
        hands.push_back({static_cast<std::int64_t>(hands.size() + 1), start, {}});
        return hands.back().handId;
    }
    bool commandAccepted(std::int64_t handId, std::uint32_t seq,
                         const JournalCommand& command) override {
        if (bFailing || handId < 1 || handId > static_cast<std::int64_t>(hands.size())) {
            return false;
        }
        JournaledHand& hand = hands[handId - 1];
        if (seq != hand.commands.size()) ++nOutOfOrder;
        if (onCommand) onCommand(command);
        hand.commands.push_back(command);
        return true;
    }

    std::vector<JournaledHand> hands;
    std::function<void(const JournalCommand&)> onCommand;
    bool bFailing = false;
    int nOutOfOrder = 0;
};
