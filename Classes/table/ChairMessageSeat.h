#pragma once

#include <functional>
#include <utility>

#include "Classes/table/GameMessages.h"
#include "Classes/table/LocalGameServerDelegate.h"

// A seat that hears the table as the game messages one chair receives on the wire: each event
// record becomes its CMD_S_ structure, laid out byte for byte, and goes to the sink with its
// sub command. What the chair may not know never leaves: another chair's drawn tile is sent as
// 0 and its actions on the draw as none; offers reach a seat only when the table offers them
// to its chair, and a hand start carries the receiving chair's tiles only. The room server
// gives every person's chair one of these; the records themselves stay unchanged.
class ChairMessageSeat : public LocalGameServerDelegate {
  public:
    using Sink = std::function<void(WORD wSubCmdID, const void* pData, WORD wDataSize)>;

    ChairMessageSeat(WORD wChairID, Sink sink) : m_wChairID(wChairID), m_sink(std::move(sink)) {}

    WORD getChairID() const { return m_wChairID; }

    void gameStartEvent(GameStartInfo* info) override;
    void sendCardEvent(GameSendCard* card) override;
    void outCardEvent(GameOutCard* card) override;
    void operateNofifyEvent(GameOperateNotify* notify) override;
    void operateResultEvent(GameOperateResult* result) override;
    void gameEndEvent(GameEndInfo* info) override;
    void listenCardEvent(GameListenCard* card) override;
    void gameUpdateCard(GameListenCard* card) override;

  private:
    template <class Message>
    void send(WORD wSubCmdID, const Message& message) {
        m_sink(wSubCmdID, &message, static_cast<WORD>(sizeof(message)));
    }

    WORD m_wChairID;
    Sink m_sink;
};
