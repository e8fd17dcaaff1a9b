#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Classes/platform/GameStatusPlay.h"
#include "Classes/view/SparrowCardLayer.h"
#include "engine/core/RefPtr.h"

// A table laid out at once for a test, through the record a returning chair 0 gets.
namespace table_layout {

using Tiles = std::vector<std::uint8_t>;

constexpr std::uint8_t kPeng = 0x08;

// One chair's part of a table as the test lays it out.
struct Seat {
    Tiles hand;   // standing tiles (hidden for the other chairs)
    Tiles pungs;  // one tile byte per exposed pung
    Tiles discards;
    bool declared = false;
    int keptBack = 0;  // triplets of the hand kept face down when declared (the first ones)
};

// A declared hand's kept-back triplet travels as zeros at the end of its shown tiles.
inline void hideTriplet(Tiles& shown) {
    for (std::size_t i = 0; i + 2 < shown.size(); ++i) {
        if (shown[i] != 0 && shown[i] == shown[i + 2]) {
            shown.erase(shown.begin() + static_cast<long>(i),
                        shown.begin() + static_cast<long>(i) + 3);
            shown.insert(shown.end(), 3, 0);
            return;
        }
    }
}

// The table as a returning chair 0 gets it; `current` has the turn. An undeclared
// chair's hidden tiles go into the record too, as a careless server might send them:
// the table must not show or count them.
inline void layOutTable(SparrowCardLayer* layer, const Seat (&seats)[3], WORD current) {
    auto record = tw::RefPtr<GameStatusPlay>::adopt(new GameStatusPlay());
    record->wCurrentUser = current;
    record->wOutCardUser = INVALID_CHAIR;
    record->cbLeftCardCount = 30;
    for (int chair = 0; chair < 3; ++chair) {
        const Seat& seat = seats[chair];
        record->cbDiscardCount[chair] = static_cast<BYTE>(seat.discards.size());
        std::copy(seat.discards.begin(), seat.discards.end(), record->cbDiscardCard[chair]);
        record->cbWeaveCount[chair] = static_cast<BYTE>(seat.pungs.size());
        for (std::size_t i = 0; i < seat.pungs.size(); ++i) {
            _CMD_WeaveItem& weave = record->WeaveItemArray[chair][i];
            weave.cbWeaveKind = kPeng;
            weave.cbCenterCard = seat.pungs[i];
            std::fill(weave.cbCardData, weave.cbCardData + 3, seat.pungs[i]);
        }
        record->cbMingFlag[chair] = seat.declared ? 1 : 0;
        Tiles shown = seat.hand;
        if (seat.declared) {
            std::sort(shown.begin(), shown.end());
            for (int k = 0; k < seat.keptBack; ++k) hideTriplet(shown);
        }
        record->cbMingCardCount[chair] = static_cast<BYTE>(shown.size());
        std::copy(shown.begin(), shown.end(), record->cbMingCardData[chair]);
    }
    record->cbCardCount = static_cast<BYTE>(seats[0].hand.size());
    std::copy(seats[0].hand.begin(), seats[0].hand.end(), record->cbCardData);
    layer->clearCardLayer();
    layer->recoverySceneUnderUserOffLine(record.get());
}

}  // namespace table_layout
