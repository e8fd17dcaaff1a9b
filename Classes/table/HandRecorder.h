#pragma once

#include <functional>
#include <utility>

#include "Classes/table/ChairMessageSeat.h"
#include "Classes/table/HandRecord.h"
#include "Classes/table/LocalGameServerDelegate.h"

// Keeps the game messages one chair hears in a hand record, in the order heard, as the bytes
// the chair receives on the wire, and passes every event on to the seat it stands in front of
// (if any). A hand start begins a new record's messages; the rest of the record (place, names,
// commitment, seed) is the owner's to fill.
class HandRecorder : public LocalGameServerDelegate {
  public:
    explicit HandRecorder(WORD wChairID, LocalGameServerDelegate* pInner = nullptr);

    HandRecord& record() { return m_record; }
    const HandRecord& record() const { return m_record; }
    // True from a hand start until that hand's end has been heard.
    bool isRecording() const { return m_bRecording; }
    // Called with the record once a hand's end is in it, before the seat hears the end.
    void setHandEnded(std::function<void(HandRecord&)> handEnded) {
        m_handEnded = std::move(handEnded);
    }

    void gameStartEvent(GameStartInfo* info) override;
    void sendCardEvent(GameSendCard* card) override;
    void outCardEvent(GameOutCard* card) override;
    void operateNofifyEvent(GameOperateNotify* notify) override;
    void operateResultEvent(GameOperateResult* result) override;
    void gameEndEvent(GameEndInfo* info) override;
    void listenCardEvent(GameListenCard* card) override;
    void gameUpdateCard(GameListenCard* card) override;

  private:
    void keep(WORD wSubCmdID, const void* pData, WORD wDataSize);

    HandRecord m_record;
    ChairMessageSeat m_messages;
    LocalGameServerDelegate* m_pInner;
    bool m_bRecording = false;
    std::function<void(HandRecord&)> m_handEnded;
};
