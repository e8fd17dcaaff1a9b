#pragma once

#include "Classes/table/ChairMessageSeat.h"

class RoomTable;

// The seat of one chair of a room table: it hears the table server, sends the chair's user
// the game messages that chair may receive, and tells its table about every event (which
// re-arms the auto-play clocks), about the discard every client marks, and about the hand
// records (which carry the piao).
class RoomChairSeat : public LocalGameServerDelegate {
  public:
    RoomChairSeat(RoomTable& table, WORD wChairID);

    void gameStartEvent(GameStartInfo* info) override;
    void sendCardEvent(GameSendCard* card) override;
    void outCardEvent(GameOutCard* card) override;
    void operateNofifyEvent(GameOperateNotify* notify) override;
    void operateResultEvent(GameOperateResult* result) override;
    void gameEndEvent(GameEndInfo* info) override;
    void listenCardEvent(GameListenCard* card) override;
    void gameUpdateCard(GameListenCard* card) override;

  private:
    RoomTable& m_table;
    WORD m_wChairID;
    ChairMessageSeat m_messages;
};
