#pragma once

#include <cstdint>
#include <vector>

#include "Classes/table/HandDeal.h"

// One seat command as the table server takes it (the discard in its table form, with the
// chair), and its moment on the hand's clock: milliseconds since the hand began.
struct JournalCommand {
    std::int64_t atMillis = 0;
    WORD wChairID = 0;
    WORD wSubCmdID = 0;
    std::vector<BYTE> data;
};

// What a hand began with: its table, the users and the piao they chose, the stake and the
// deal. With the commands that followed, it is everything needed to play the hand again.
struct JournalHandStart {
    WORD wTableID = 0;
    DWORD dwUserID[GAME_PLAYER] = {};
    BYTE cbPiao[GAME_PLAYER] = {};
    LONG lCellScore = 0;
    HandDeal deal;
};

// A journaled hand as the store gives it back: its id, its start and its commands in order.
struct JournaledHand {
    std::int64_t handId = 0;
    JournalHandStart start;
    std::vector<JournalCommand> commands;
};
