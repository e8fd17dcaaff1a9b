#include "tests/server/room/SeenDiscards.h"

#include <algorithm>

#include "Classes/platform/GameStatusPlay.h"
#include "Classes/rules/ActionCodes.h"

void SeenDiscards::clear() {
    for (auto& heard : m_heard) heard.clear();
}

void SeenDiscards::discarded(WORD wChairID, BYTE cbCard) {
    if (wChairID < GAME_PLAYER) m_heard[wChairID].push_back(cbCard);
}

void SeenDiscards::claimedFrom(WORD wChairID) {
    if (wChairID < GAME_PLAYER && !m_heard[wChairID].empty()) m_heard[wChairID].pop_back();
}

namespace {

// The scene shows the tile in a meld of another chair that took it from this chair's pile (a
// pung or kong of it, the kong perhaps added to the pung later by its owner).
bool isMeldedFrom(const GameStatusPlay& scene, WORD wChairID, BYTE cbCard) {
    for (WORD wOwner = 0; wOwner < GAME_PLAYER; ++wOwner) {
        if (wOwner == wChairID) continue;
        const BYTE cbCount = std::min<BYTE>(scene.cbWeaveCount[wOwner], MAX_WEAVE);
        for (BYTE i = 0; i < cbCount; ++i) {
            const _CMD_WeaveItem& item = scene.WeaveItemArray[wOwner][i];
            const bool bAdded = item.wProvideUser == wOwner && item.cbWeaveKind == WIK_GANG;
            if (item.cbCenterCard == cbCard && (item.wProvideUser == wChairID || bAdded)) {
                return true;
            }
        }
    }
    return false;
}

// What was heard is still on the pile in its order; or the last heard discard was claimed by
// a pung or kong the room played just before it went down, whose message never reached the
// client (the claim is in the scene, the tile left the pile for it).
bool heardIsShown(const std::vector<BYTE>& heard, const std::vector<BYTE>& shown,
                  const GameStatusPlay& scene, WORD wChairID) {
    if (heard.size() <= shown.size()) return std::equal(heard.begin(), heard.end(), shown.begin());
    return heard.size() == shown.size() + 1 &&
           std::equal(shown.begin(), shown.end(), heard.begin()) &&
           isMeldedFrom(scene, wChairID, heard.back());
}

}  // namespace

bool SeenDiscards::agreesWith(const GameStatusPlay& scene) {
    bool bAgrees = true;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        const BYTE cbCount = std::min<BYTE>(scene.cbDiscardCount[wChairID], STATUS_DISCARD_COUNT);
        std::vector<BYTE> shown(scene.cbDiscardCard[wChairID],
                                scene.cbDiscardCard[wChairID] + cbCount);
        const std::vector<BYTE>& heard = m_heard[wChairID];
        if (!heardIsShown(heard, shown, scene, wChairID)) {
            m_mismatches.push_back("chair " + std::to_string(wChairID) + ": heard " +
                                   std::to_string(heard.size()) + " discards, the scene shows " +
                                   std::to_string(shown.size()) + " that do not begin with them");
            bAgrees = false;
        }
        m_heard[wChairID] = std::move(shown);
    }
    return bAgrees;
}
