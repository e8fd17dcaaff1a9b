/*
 * Turns the events one chair hears into stored wire messages. Each handler first gives the event
 * to m_messages, whose callback leads to keep(), and only then to the inner seat, if there is one.
 * So a message is stored before the seat can react to it. The recording flag, raised by a hand
 * start and dropped by its end, decides what keep() stores.
 */
#include "Classes/table/HandRecorder.h"

#include "Classes/table/GameProtocol.h"

// The callback captures this, so the recorder must stay at one address while m_messages can call
// it.
HandRecorder::HandRecorder(WORD wChairID, LocalGameServerDelegate* pInner)
    : m_messages(wChairID, [this](WORD wSubCmdID, const void* pData,
                                  WORD wDataSize) { keep(wSubCmdID, pData, wDataSize); }),
      m_pInner(pInner) {
    m_record.wOwnChair = wChairID;
}

void HandRecorder::keep(WORD wSubCmdID, const void* pData, WORD wDataSize) {
    if (wSubCmdID == SUB_S_GAME_START) {
        m_record.messages.clear();
        m_bRecording = true;
    }
    // Anything heard before the first start or between hands is dropped.
    if (!m_bRecording) return;
    const auto* pBytes = static_cast<const BYTE*>(pData);
    m_record.messages.push_back({wSubCmdID, std::vector<BYTE>(pBytes, pBytes + wDataSize)});
    // Cleared after the push, so the end message is still stored as the hand's last.
    if (wSubCmdID == SUB_S_GAME_END) m_bRecording = false;
}

void HandRecorder::gameStartEvent(GameStartInfo* info) {
    m_messages.gameStartEvent(info);
    if (m_pInner) m_pInner->gameStartEvent(info);
}

void HandRecorder::sendCardEvent(GameSendCard* card) {
    m_messages.sendCardEvent(card);
    if (m_pInner) m_pInner->sendCardEvent(card);
}

void HandRecorder::outCardEvent(GameOutCard* card) {
    m_messages.outCardEvent(card);
    if (m_pInner) m_pInner->outCardEvent(card);
}

void HandRecorder::operateNofifyEvent(GameOperateNotify* notify) {
    m_messages.operateNofifyEvent(notify);
    if (m_pInner) m_pInner->operateNofifyEvent(notify);
}

void HandRecorder::operateResultEvent(GameOperateResult* result) {
    m_messages.operateResultEvent(result);
    if (m_pInner) m_pInner->operateResultEvent(result);
}

void HandRecorder::gameEndEvent(GameEndInfo* info) {
    m_messages.gameEndEvent(info);
    // The handler gets the live record, whose messages the next start clears, so it must copy what
    // it wants to keep.
    if (m_handEnded) m_handEnded(m_record);
    if (m_pInner) m_pInner->gameEndEvent(info);
}

void HandRecorder::listenCardEvent(GameListenCard* card) {
    m_messages.listenCardEvent(card);
    if (m_pInner) m_pInner->listenCardEvent(card);
}

void HandRecorder::gameUpdateCard(GameListenCard* card) {
    m_messages.gameUpdateCard(card);
    if (m_pInner) m_pInner->gameUpdateCard(card);
}
