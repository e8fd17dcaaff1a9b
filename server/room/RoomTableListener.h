#pragma once

#include "Classes/rules/RuleTypes.h"

struct HandSettlement;

// What a table needs from its room: a way to reach the user of a chair, and to hear when the
// state the room announces (a chair's ready or playing status, the table's playing flag)
// changed or a hand was settled.
class RoomTableListener {
  public:
    virtual ~RoomTableListener() = default;

    // One packet to the user sitting at the chair; dropped when that user has no connection.
    virtual void sendToChair(WORD wTableID, WORD wChairID, WORD wMainCmdID, WORD wSubCmdID,
                             const void* pData, WORD wDataSize) = 0;
    virtual void chairStatusChanged(WORD wTableID, WORD wChairID) = 0;
    virtual void tableStatusChanged(WORD wTableID) = 0;
    // Called once per hand, after the table server ended it: stores the hand. The chairs hear
    // the hand's end only after this returns, so no client sees a result that was not stored.
    virtual void storeHand(const HandSettlement& settlement) = 0;
    // Called once per hand, after every chair was sent its hand record.
    virtual void handSettled(const HandSettlement& settlement) = 0;
};
