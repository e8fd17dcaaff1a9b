#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/view/WaitingTiles.h"

// Waits as one line of text ("23:3 26:0 "), tile byte and unseen count, so a test compares
// and prints a whole list at once.
inline std::string describeWaits(const std::vector<WaitingTile>& waits) {
    std::string text;
    char item[16];
    for (const WaitingTile& wait : waits) {
        std::snprintf(item, sizeof item, "%02x:%d ", wait.card, wait.unseen);
        text += item;
    }
    return text;
}
