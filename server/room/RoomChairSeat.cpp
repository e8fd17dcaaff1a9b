/*
 * Passes each table server event on to the chair's message seat and then to the table. The
 * messages come back through a callback that hands them to the table with the chair number. The
 * end of a hand goes the other way round, table first.
 */
#include "server/room/RoomChairSeat.h"

#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameProtocol.h"
#include "server/room/RoomTable.h"

// The callback keeps this object's address, so a seat must not be copied or moved once built.
RoomChairSeat::RoomChairSeat(RoomTable& table, WORD wChairID)
    : m_table(table),
      m_wChairID(wChairID),
      m_messages(wChairID, [this](WORD wSubCmdID, const void* pData, WORD wDataSize) {
          m_table.sendGame(m_wChairID, wSubCmdID, pData, wDataSize);
      }) {}

void RoomChairSeat::gameStartEvent(GameStartInfo* info) {
    m_messages.gameStartEvent(info);
    m_table.onTableEvent();
}

void RoomChairSeat::sendCardEvent(GameSendCard* card) {
    m_messages.sendCardEvent(card);
    m_table.onTableEvent();
}

void RoomChairSeat::outCardEvent(GameOutCard* card) {
    m_messages.outCardEvent(card);
    // Marked after the message is sent and before the table hears of the event.
    m_table.markLastDiscard(card->wOutCardUser, card->cbOutCardData);
    m_table.onTableEvent();
}

void RoomChairSeat::operateNofifyEvent(GameOperateNotify* notify) {
    m_messages.operateNofifyEvent(notify);
    m_table.onTableEvent();
}

void RoomChairSeat::operateResultEvent(GameOperateResult* result) {
    m_messages.operateResultEvent(result);
    // No chair and tile 0: after an operation result there is no discard left to mark.
    m_table.markLastDiscard(INVALID_CHAIR, 0);
    m_table.onTableEvent();
}

// The record is this chair's own: the table adds the hand's piao before it goes out.
void RoomChairSeat::gameEndEvent(GameEndInfo* info) {
    // Must precede the message, which is built from the record the table changes here.
    m_table.onGameEnd(m_wChairID, *info);
    m_messages.gameEndEvent(info);
}

void RoomChairSeat::listenCardEvent(GameListenCard* card) {
    m_messages.listenCardEvent(card);
    m_table.onTableEvent();
}

void RoomChairSeat::gameUpdateCard(GameListenCard* card) {
    m_messages.gameUpdateCard(card);
    m_table.onTableEvent();
}
