#pragma once

#include <vector>

#include "Classes/platform/TableFrameMessages.h"
#include "server/room/HandJournal.h"
#include "tests/server/room/RoomTableFixture.h"

// A room table playing a chosen deal: users 101, 102, 103 seated and connected, no bots; the
// test sends each chair's commands as its client would, in wire form.
class RoomDealtTableTest : public RoomTableTest {
  protected:
    // A fresh table (writing to the journal, when given) deals the hands: 13 tiles each, the
    // banker's 14th, then the draws in order.
    void deal(WORD wBankerUser, const std::vector<BYTE> (&hands)[GAME_PLAYER], BYTE cbBankerCard,
              const std::vector<BYTE>& draws = {}, HandJournal* pJournal = nullptr);
    void discard(WORD wChairID, BYTE cbCardData);
    void answer(WORD wChairID, BYTE cbOperateCode, BYTE cbOperateCard = 0);
    // The discards of one chair sent to a chair, as (discarder, tile).
    std::vector<std::pair<WORD, BYTE>> discardsHeardBy(WORD wChairID) const;
    // The chair drops and comes back: the scene its new client gets.
    CMD_S_StatusPlay rejoin(WORD wChairID);
};
