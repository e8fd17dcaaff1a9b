#include <cmath>

#include "server/room/RoomTable.h"

// The journal of a table's hand: the start written before the deal, each seat command before
// the table server plays it, and a journaled hand played again on a fresh table.

bool RoomTable::journalStart(const HandDeal& deal, const BYTE (&cbPiao)[GAME_PLAYER]) {
    m_handId = 0;
    m_nCommandSeq = 0;
    m_fHandOrigin = m_scheduler.time();
    if (m_pJournal == nullptr) return true;
    JournalHandStart start;
    start.wTableID = m_wTableID;
    start.lCellScore = m_settings.lCellScore;
    start.deal = deal;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        start.dwUserID[wChairID] = m_chairs[wChairID].dwUserID;
        start.cbPiao[wChairID] = cbPiao[wChairID];
    }
    const auto handId = m_pJournal->handStarted(start);
    if (!handId) return false;
    m_handId = *handId;
    return true;
}

// A command the journal could not take is not played: the table stays where it was, and the
// chair's clock will act for it as for any chair that does not answer.
bool RoomTable::OnGameWithCommand(WORD wSubCmdID, const void* pData, WORD wDataSize,
                                  WORD wChairID) {
    if (m_pJournal != nullptr && m_handId != 0 && !m_bReplaying) {
        JournalCommand command;
        command.atMillis = std::llround((m_scheduler.time() - m_fHandOrigin) * 1000.0);
        command.wChairID = wChairID;
        command.wSubCmdID = wSubCmdID;
        const auto* pBytes = static_cast<const BYTE*>(pData);
        command.data.assign(pBytes, pBytes + wDataSize);
        if (!m_pJournal->commandAccepted(m_handId, m_nCommandSeq, command)) return false;
        ++m_nCommandSeq;
    }
    const bool bPlayed = m_pServer->OnGameWithCommand(wSubCmdID, pData, wDataSize, wChairID);
    playHeldDiscards();
    return bPlayed;
}

bool RoomTable::resumeHand(const JournaledHand& hand) {
    if (m_bPlaying || !isEmpty()) return false;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (hand.start.dwUserID[wChairID] == 0) return false;
    }
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        Chair& chair = m_chairs[wChairID];
        chair = Chair{};
        chair.dwUserID = hand.start.dwUserID[wChairID];
        chair.bConnected = false;
        chair.bAwaitingReturn = true;
    }
    m_handId = hand.handId;
    beginHand(hand.start.deal, hand.start.cbPiao, hand.start.lCellScore);
    m_bReplaying = true;
    m_pServer->startHand(hand.start.deal);
    for (const JournalCommand& command : hand.commands) {
        m_pServer->OnGameWithCommand(command.wSubCmdID, command.data.data(),
                                     static_cast<WORD>(command.data.size()), command.wChairID);
    }
    m_bReplaying = false;
    m_nCommandSeq = static_cast<std::uint32_t>(hand.commands.size());
    const double fPlayed = hand.commands.empty() ? 0.0 : hand.commands.back().atMillis / 1000.0;
    m_fHandOrigin = m_scheduler.time() - fPlayed;
    return true;
}
