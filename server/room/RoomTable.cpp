/*
 * Seats users at a table, starts a hand once all chairs are ready, and sifts client messages
 * before they reach the table server. A seat command passes from gameCommand through mayCommand
 * and runSeatCommand to OnGameWithCommand; a discard sent ahead of its pung waits in the chair
 * until playHeldDiscards takes it up. m_bPlaying divides the calls: seating, piao and ready need
 * it false, play commands need it true. What the table server sends comes back through sendGame to
 * the listener, except the hand's end, which is held.
 */
#include "server/room/RoomTable.h"

#include <cstring>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/table/GameProtocol.h"
#include "Classes/table/SeatCommands.h"

RoomTable::RoomTable(WORD wTableID, const RoomTableSettings& settings, tw::Scheduler& scheduler,
                     RoomTableListener& listener, HandJournal* pJournal)
    : m_wTableID(wTableID),
      m_settings(settings),
      m_scheduler(scheduler),
      m_listener(listener),
      m_pJournal(pJournal),
      m_pServer(tw::RefPtr<LocalGameServer>::adopt(new LocalGameServer(scheduler))) {
    m_pServer->setCellScore(settings.lCellScore);
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        m_pSeats[wChairID] = std::make_unique<RoomChairSeat>(*this, wChairID);
        // The table server gets a plain pointer while m_pSeats keeps ownership, so the destructor
        // has to take the seats out again.
        m_pServer->setSeat(wChairID, m_pSeats[wChairID].get());
    }
}

RoomTable::~RoomTable() {
    dropStandIns();
    // Pending calls are keyed by the addresses of the table and its chairs; left scheduled, they
    // would run on a destroyed table.
    m_scheduler.unscheduleAllForTarget(this);
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        m_scheduler.unscheduleAllForTarget(&m_chairs[wChairID]);
        m_pServer->setSeat(wChairID, nullptr);
    }
}

// A chair out of range reads as 0, the same as a free one; RoomService::userAt relies on this and
// passes its chair number unchecked.
DWORD RoomTable::getUserID(WORD wChairID) const {
    return wChairID < GAME_PLAYER ? m_chairs[wChairID].dwUserID : 0;
}

WORD RoomTable::freeChair() const {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (m_chairs[wChairID].dwUserID == 0) return wChairID;
    }
    return INVALID_CHAIR;
}

bool RoomTable::isEmpty() const {
    for (const Chair& chair : m_chairs) {
        if (chair.dwUserID != 0) return false;
    }
    return true;
}

bool RoomTable::isReady(WORD wChairID) const {
    return wChairID < GAME_PLAYER && m_chairs[wChairID].bReady;
}

bool RoomTable::isTrustee(WORD wChairID) const {
    return wChairID < GAME_PLAYER && m_chairs[wChairID].bTrustee;
}

// A free chair also reads as connected, since that is the default of a fresh Chair; getUserID
// tells whether anybody sits there.
bool RoomTable::isConnected(WORD wChairID) const {
    return wChairID < GAME_PLAYER && m_chairs[wChairID].bConnected;
}

bool RoomTable::sitDown(WORD wChairID, DWORD dwUserID) {
    // User 0 is refused because 0 marks a free chair.
    if (wChairID >= GAME_PLAYER || dwUserID == 0 || m_chairs[wChairID].dwUserID != 0) return false;
    if (m_bPlaying) return false;
    m_chairs[wChairID] = Chair{};
    m_chairs[wChairID].dwUserID = dwUserID;
    return true;
}

bool RoomTable::standUp(WORD wChairID) {
    if (wChairID >= GAME_PLAYER || m_chairs[wChairID].dwUserID == 0 || m_bPlaying) return false;
    // The clock goes first: resetting the chair also clears bClockArmed, the record that there is
    // a call to cancel.
    cancelClock(wChairID);
    m_chairs[wChairID] = Chair{};
    return true;
}

// The choice, 0 to 2, can still be changed after the chair is ready; it is fixed when startHand
// copies it.
bool RoomTable::setPiao(WORD wChairID, BYTE cbPiao) {
    if (wChairID >= GAME_PLAYER || m_chairs[wChairID].dwUserID == 0) return false;
    if (m_bPlaying || !m_settings.bPiaoEnabled || cbPiao > 2) return false;
    m_chairs[wChairID].cbPiao = cbPiao;
    return true;
}

void RoomTable::setReady(WORD wChairID) {
    if (wChairID >= GAME_PLAYER || m_chairs[wChairID].dwUserID == 0 || m_bPlaying) return;
    if (m_chairs[wChairID].bReady) return;
    m_chairs[wChairID].bReady = true;
    m_listener.chairStatusChanged(m_wTableID, wChairID);
    // The last chair to become ready starts the hand within its own call; a free chair or one not
    // ready ends the check.
    for (const Chair& chair : m_chairs) {
        if (chair.dwUserID == 0 || !chair.bReady) return;
    }
    startHand();
}

// Every chair taken and ready: the piao choices hold for this hand, and the deal of a fresh
// seed goes out once the journal has it. A hand the journal could not take is not dealt: the
// chairs are no longer ready and may try again.
void RoomTable::startHand() {
    const HandDeal deal = dealForSeed(HandSeed::fresh(), m_pServer->getBankerUser());
    BYTE cbPiao[GAME_PLAYER];
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        cbPiao[wChairID] = m_settings.bPiaoEnabled ? m_chairs[wChairID].cbPiao : 0;
    }
    if (!journalStart(deal, cbPiao)) {
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            m_chairs[wChairID].bReady = false;
            m_listener.chairStatusChanged(m_wTableID, wChairID);
        }
        return;
    }
    beginHand(deal, cbPiao, m_settings.lCellScore);
    // The commitment has to go out before the deal, or it would not bind the seed the deal came
    // from.
    announceCommitment(deal.seed);
    m_pServer->startHand(deal);
    // setConnected leaves auto-play alone between hands, so a chair that dropped before the start
    // is put on it here, once the deal is out.
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (!m_chairs[wChairID].bConnected) setTrustee(wChairID, true);
    }
}

void RoomTable::beginHand(const HandDeal& deal, const BYTE (&cbPiao)[GAME_PLAYER],
                          LONG lCellScore) {
    // Set before the listener is called, because RoomService::tableStatusChanged reads isPlaying
    // back for its packet.
    m_bPlaying = true;
    m_handDeal = deal;
    // A journaled hand is known by its journal id, through a restart too.
    m_dwHandNumber = m_handId != 0 ? static_cast<DWORD>(m_handId) : m_dwHandNumber + 1;
    m_lHandCellScore = lCellScore;
    m_pServer->setCellScore(lCellScore);
    markLastDiscard(INVALID_CHAIR, 0);
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        Chair& chair = m_chairs[wChairID];
        // The choice moves from the chair to the hand and is cleared there, so it counts for one
        // hand and must be made again for the next.
        m_cbHandPiao[wChairID] = cbPiao[wChairID];
        chair.cbPiao = 0;
        chair.bReady = false;
        chair.cbHeldDiscard = 0;
        m_lHandPiaoScore[wChairID] = 0;
    }
    m_listener.tableStatusChanged(m_wTableID);
    // Announced in a second loop, so the listener finds all three chairs already reset.
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        m_listener.chairStatusChanged(m_wTableID, wChairID);
    }
}

void RoomTable::sendGame(WORD wChairID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    if (wSubCmdID == SUB_S_GAME_END && wChairID < GAME_PLAYER) {
        const auto* pBytes = static_cast<const BYTE*>(pData);
        // Copied, because the record is sent after this call has returned and the caller's buffer
        // may be gone.
        m_heldEnds[wChairID].assign(pBytes, pBytes + wDataSize);
        return;
    }
    m_listener.sendToChair(m_wTableID, wChairID, MDM_GF_GAME, wSubCmdID, pData, wDataSize);
}

// Uses no table state, so RoomService can also check commands from users without a seat. The exact
// size is what lets later code read the body without checking its length again.
bool RoomTable::isWellFormedCommand(WORD wSubCmdID, WORD wDataSize) {
    switch (wSubCmdID) {
        case SUB_C_OUT_CARD:
            return wDataSize == sizeof(CMD_C_OutCard);
        case SUB_C_OPERATE_CARD:
            return wDataSize == sizeof(CMD_C_OperateCard);
        case SUB_C_TRUSTEE:
            return wDataSize == sizeof(CMD_C_Trustee);
        case SUB_C_LISTEN_CARD:
            return wDataSize == 0;
        case SUB_C_KOU_CARD:
            return wDataSize == sizeof(CMD_C_KouCard);
        case SUB_C_PIAO_CARD:
            return wDataSize == sizeof(CMD_C_PiaoCard);
        default:
            return false;
    }
}

bool RoomTable::gameCommand(WORD wChairID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    if (!isWellFormedCommand(wSubCmdID, wDataSize)) return false;
    if (wChairID >= GAME_PLAYER || m_chairs[wChairID].dwUserID == 0) return true;
    // A listen command has no body, so pData is not read for it and the byte counts as 0.
    const BYTE cbFirst = wDataSize > 0 ? static_cast<const BYTE*>(pData)[0] : 0;
    if (wSubCmdID == SUB_C_TRUSTEE) {
        setTrustee(wChairID, cbFirst != 0);
    } else if (wSubCmdID == SUB_C_PIAO_CARD) {
        setPiao(wChairID, cbFirst);
    } else if (m_bPlaying && mayCommand(wChairID, wSubCmdID)) {
        runSeatCommand(wChairID, wSubCmdID, pData, wDataSize);
    } else if (wSubCmdID == SUB_C_OUT_CARD && m_bPlaying && awaitsOwnPung(wChairID) &&
               m_chairs[wChairID].cbHeldDiscard == 0) {
        // Say chair 1 has answered with a pung and chair 2 may still win: nobody is current and
        // chair 1 has answered, so mayCommand refuses its discard and the tile is kept here.
        // Further discards are ignored while one is held.
        m_chairs[wChairID].cbHeldDiscard = cbFirst;
    }
    return true;
}

// A person's command, in the table server's form. The discard names its chair there.
bool RoomTable::runSeatCommand(WORD wChairID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    if (wSubCmdID == SUB_C_OUT_CARD) {
        const BYTE cbCardData = static_cast<const BYTE*>(pData)[0];
        LocalGameLogic gameLogic;
        // Validity comes before the index, which is then used to look into the chair's tile
        // counts; a count of 0 means the hand does not hold the tile.
        if (!gameLogic.isValidCard(cbCardData)) return false;
        if (m_pServer->getCardIndex(wChairID)[gameLogic.switchToCardIndex(cbCardData)] == 0) {
            return false;
        }
        CMD_S_OutCard OutCard{};
        // The chair comes from the seat, not from the message, so a client can discard only for
        // itself.
        OutCard.wOutCardUser = wChairID;
        OutCard.cbOutCardData = cbCardData;
        return OnGameWithCommand(wSubCmdID, &OutCard, sizeof(OutCard), wChairID);
    }
    // The kept-back triplets need a declared listen, and a listen can be declared only once.
    if (wSubCmdID == SUB_C_KOU_CARD && !m_pServer->isUserListen(wChairID)) return false;
    if (wSubCmdID == SUB_C_LISTEN_CARD && m_pServer->isUserListen(wChairID)) return false;
    return OnGameWithCommand(wSubCmdID, pData, wDataSize, wChairID);
}

// The chair's turn, or an offer to it still unanswered, in a hand not yet settled.
bool RoomTable::mayAct(WORD wChairID) const {
    if (m_pServer->isHandSettled()) return false;
    const WORD wCurrentUser = m_pServer->getCurrentUser();
    if (wCurrentUser == wChairID) return true;
    return wCurrentUser == INVALID_CHAIR && m_pServer->getUserAction(wChairID) != WIK_NULL &&
           !m_pServer->hasAnswered(wChairID);
}

// An answer goes to the chair's open offer or its own turn; a discard, a declaration and the
// kept-back triplets only to its own turn.
bool RoomTable::mayCommand(WORD wChairID, WORD wSubCmdID) const {
    if (!mayAct(wChairID)) return false;
    return wSubCmdID == SUB_C_OPERATE_CARD || m_pServer->getCurrentUser() == wChairID;
}

// The chair answered the open offer with a pung that still waits for a possible winner.
bool RoomTable::awaitsOwnPung(WORD wChairID) const {
    return !m_pServer->isHandSettled() && m_pServer->getCurrentUser() == INVALID_CHAIR &&
           m_pServer->hasAnswered(wChairID) && m_pServer->getAnswer(wChairID) == WIK_PENG;
}

// Called after every command the table server played: a held discard goes in once its pung
// has made the chair current, and is dropped once the claim went to a win or the hand ended.
// A discard the hand no longer holds is refused as any other would be.
void RoomTable::playHeldDiscards() {
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        Chair& chair = m_chairs[wChairID];
        // While the pung is still undecided the tile stays held for a later call.
        if (chair.cbHeldDiscard == 0 || awaitsOwnPung(wChairID)) continue;
        const CMD_C_OutCard OutCard{chair.cbHeldDiscard};
        // Cleared before it is played: the discard is itself a command and can lead back into this
        // method, which must not find the tile again.
        chair.cbHeldDiscard = 0;
        if (m_bPlaying && !m_pServer->isHandSettled() && m_pServer->getCurrentUser() == wChairID) {
            runSeatCommand(wChairID, SUB_C_OUT_CARD, &OutCard, sizeof(OutCard));
        }
    }
}

void RoomTable::setConnected(WORD wChairID, bool bConnected) {
    if (wChairID >= GAME_PLAYER || m_chairs[wChairID].dwUserID == 0) return;
    if (m_chairs[wChairID].bConnected == bConnected) return;
    m_chairs[wChairID].bConnected = bConnected;
    m_chairs[wChairID].bAwaitingReturn = false;
    // Between hands only the flag changes; startHand looks at it when the next hand begins.
    if (!m_bPlaying) return;
    // Coming back always asks for auto-play to end, even if the player had turned it on before the
    // drop.
    setTrustee(wChairID, !bConnected);
}
