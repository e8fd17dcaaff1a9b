#include "tests/server/room/SeenDiscards.h"

#include <algorithm>

#include "Classes/platform/GameStatusPlay.h"

void SeenDiscards::clear() {
    for (auto& heard : m_heard) heard.clear();
}

void SeenDiscards::discarded(WORD wChairID, BYTE cbCard) {
    if (wChairID < GAME_PLAYER) m_heard[wChairID].push_back(cbCard);
}

void SeenDiscards::claimedFrom(WORD wChairID) {
    if (wChairID < GAME_PLAYER && !m_heard[wChairID].empty()) m_heard[wChairID].pop_back();
}

bool SeenDiscards::agreesWith(const GameStatusPlay& scene) {
    bool bAgrees = true;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        const BYTE cbCount = std::min<BYTE>(scene.cbDiscardCount[wChairID], STATUS_DISCARD_COUNT);
        std::vector<BYTE> shown(scene.cbDiscardCard[wChairID],
                                scene.cbDiscardCard[wChairID] + cbCount);
        const std::vector<BYTE>& heard = m_heard[wChairID];
        if (heard.size() > shown.size() || !std::equal(heard.begin(), heard.end(), shown.begin())) {
            m_mismatches.push_back("chair " + std::to_string(wChairID) + ": heard " +
                                   std::to_string(heard.size()) + " discards, the scene shows " +
                                   std::to_string(shown.size()) + " that do not begin with them");
            bAgrees = false;
        }
        m_heard[wChairID] = std::move(shown);
    }
    return bAgrees;
}
