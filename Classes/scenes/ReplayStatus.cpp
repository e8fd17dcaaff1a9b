/*
 * Turns the state of a replay table into a GameStatusPlay, the record from which the online game
 * rebuilds a running hand. replayStatus fills the table-wide fields, then has fillChair add each
 * chair's discards, melds and, where open, its tiles. The own hand is written separately at the
 * end. Whose turn it is gets worked out from tile counts, and that answer also decides whether a
 * drawn tile is set apart.
 */
#include "Classes/scenes/ReplayStatus.h"

#include <algorithm>
#include <cstring>

#include "Classes/rules/ActionCodes.h"

namespace {

// The chair holding a full hand (it has drawn or claimed and not yet thrown), if any.
WORD chairToThrow(const ReplayTable& table) {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        const ReplayTable::Chair& chair = table.chair(wChairID);
        const std::size_t nHeld = chair.hand.size() + static_cast<std::size_t>(chair.nHidden);
        // Each meld takes three tiles off the full fourteen, a four-tile meld too: with two melds
        // a full hand is 14 - 6 = 8. Hidden tiles count, so closed hands are recognised as well.
        if (nHeld == 14 - 3 * chair.melds.size()) return wChairID;
    }
    return INVALID_CHAIR;
}

// A chair's known tiles as the screen lays them: sorted, with a fresh draw moved last, where
// the screen stands the drawn tile apart.
std::vector<BYTE> shownHand(const ReplayTable& table, WORD wChairID) {
    std::vector<BYTE> hand = table.chair(wChairID).hand;
    const BYTE cbDrawn = table.drawnTile(wChairID);
    // Zero means there is no fresh draw. With four melds, a hand of 3 and 5 and a drawn 3, the
    // result is 5, 3. Only one copy of the tile is moved.
    if (cbDrawn == 0 || chairToThrow(table) != wChairID) return hand;
    const auto drawn = std::find(hand.begin(), hand.end(), cbDrawn);
    if (drawn == hand.end()) return hand;
    hand.erase(drawn);
    hand.push_back(cbDrawn);
    return hand;
}

_CMD_WeaveItem wireMeld(const ReplayTable::Meld& meld) {
    _CMD_WeaveItem item{};
    item.cbWeaveKind = meld.cbKind;
    item.cbCenterCard = meld.cbTile;
    item.cbPublicCard = meld.cbPublicCard;
    item.wProvideUser = meld.wProvideUser;
    // A WIK_PENG fills three places and leaves the fourth at zero; other kinds fill four.
    std::memset(item.cbCardData, meld.cbTile, meld.cbKind == WIK_PENG ? 3 : 4);
    return item;
}

void fillChair(const ReplayTable& table, WORD wChairID, bool bOpen, GameStatusPlay& status) {
    const ReplayTable::Chair& chair = table.chair(wChairID);
    // The screen marks the pile's last tile as the last discard.
    const std::vector<BYTE>& pile = chair.discards;
    if (table.lastDiscardUser() == wChairID && !pile.empty()) {
        status.wOutCardUser = wChairID;
        status.cbOutCardData = pile.back();
    }
    // The count is capped at the record's array size, and the copy uses the capped count, so a
    // longer pile loses its latest tiles here.
    status.cbDiscardCount[wChairID] =
        static_cast<BYTE>(std::min<std::size_t>(pile.size(), STATUS_DISCARD_COUNT));
    std::copy_n(pile.begin(), status.cbDiscardCount[wChairID], status.cbDiscardCard[wChairID]);
    status.cbWeaveCount[wChairID] =
        static_cast<BYTE>(std::min<std::size_t>(chair.melds.size(), MAX_WEAVE));
    for (BYTE i = 0; i < status.cbWeaveCount[wChairID]; ++i) {
        status.WeaveItemArray[wChairID][i] = wireMeld(chair.melds[i]);
    }
    // A hand with any hidden tile is not shown as open, even if declared.
    if (!bOpen || chair.nHidden > 0) return;
    status.cbMingFlag[wChairID] = 1;
    const std::vector<BYTE> hand = shownHand(table, wChairID);
    status.cbMingCardCount[wChairID] =
        static_cast<BYTE>(std::min<std::size_t>(hand.size(), MAX_COUNT));
    std::copy_n(hand.begin(), status.cbMingCardCount[wChairID], status.cbMingCardData[wChairID]);
}

}  // namespace

tw::RefPtr<GameStatusPlay> replayStatus(const ReplayTable& table, bool opened) {
    auto status = tw::RefPtr<GameStatusPlay>::adopt(new GameStatusPlay());
    status->wBankerUser = table.bankerUser();
    status->wCurrentUser = chairToThrow(table);
    status->cbLeftCardCount = table.leftCardCount();
    // Set before the loop, because fillChair writes it only for the chair with the last discard.
    status->wOutCardUser = INVALID_CHAIR;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        const bool bOwn = wChairID == table.ownChair();
        // opened reveals the other chairs; the own chair counts as open only once it has declared.
        const bool bOpen = table.chair(wChairID).bDeclared || (opened && !bOwn);
        fillChair(table, wChairID, bOpen, *status);
    }
    const std::vector<BYTE> own = shownHand(table, table.ownChair());
    status->cbCardCount = static_cast<BYTE>(std::min<std::size_t>(own.size(), MAX_COUNT));
    std::copy_n(own.begin(), status->cbCardCount, status->cbCardData);
    return status;
}
