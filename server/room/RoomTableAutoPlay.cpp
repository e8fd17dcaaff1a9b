#include "Classes/table/GameProtocol.h"
#include "server/room/RoomTable.h"

// Auto-play. Every table event starts a new moment of the hand: the chairs that may act then
// get their clocks. A person has the action timeout, then goes on auto-play; on auto-play the
// client's own computer plays, and if it has not within the grace the server's computer
// player acts for the chair. A dropped chair is played by the server's computer player at
// once (with its usual thinking time). Each stand-in lives for one moment only.

void RoomTable::onTableEvent() {
    if (m_bClocksDue) return;
    m_bClocksDue = true;
    m_scheduler.performAfter(this, 0.0f, [this] { armClocks(); });
}

void RoomTable::armClocks() {
    m_bClocksDue = false;
    dropStandIns();
    if (!m_bPlaying) return;
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        cancelClock(wChairID);
        if (mayAct(wChairID)) armChair(wChairID);
    }
}

void RoomTable::armChair(WORD wChairID) {
    Chair& chair = m_chairs[wChairID];
    if (!chair.bConnected && !chair.bAwaitingReturn) {
        actForChair(wChairID);
        return;
    }
    const float fDelay = chair.bTrustee ? m_settings.fTrusteeGrace : m_settings.fActionTimeout;
    chair.bClockArmed = true;
    m_scheduler.performAfter(&chair, fDelay, [this, wChairID] {
        m_chairs[wChairID].bClockArmed = false;
        onActionTimeout(wChairID);
    });
}

void RoomTable::cancelClock(WORD wChairID) {
    Chair& chair = m_chairs[wChairID];
    if (!chair.bClockArmed) return;
    chair.bClockArmed = false;
    m_scheduler.unscheduleAllForTarget(&chair);
}

void RoomTable::onActionTimeout(WORD wChairID) {
    if (!m_bPlaying || !mayAct(wChairID)) return;
    m_chairs[wChairID].bAwaitingReturn = false;
    if (!m_chairs[wChairID].bTrustee) {
        setTrustee(wChairID, true);
        return;
    }
    actForChair(wChairID);
}

void RoomTable::actForChair(WORD wChairID) {
    Chair& chair = m_chairs[wChairID];
    chair.pStandIn = LocalGameAIProcess::gameAIWithTarget(this, wChairID, m_scheduler);
    chair.pStandIn->resumeWithTable(*m_pServer);
}

// Answered to the whole table every time, so that the asking client follows the answer.
void RoomTable::setTrustee(WORD wChairID, bool bTrustee) {
    if (wChairID >= GAME_PLAYER || m_chairs[wChairID].dwUserID == 0) return;
    Chair& chair = m_chairs[wChairID];
    chair.bTrustee = bTrustee;
    broadcastTrustee(wChairID);
    if (!m_bPlaying) return;
    cancelClock(wChairID);
    chair.pStandIn.reset();
    if (mayAct(wChairID)) armChair(wChairID);
}

void RoomTable::broadcastTrustee(WORD wChairID) {
    CMD_S_Trustee Trustee{};
    Trustee.bTrustee = m_chairs[wChairID].bTrustee ? 1 : 0;
    Trustee.wChairID = wChairID;
    for (WORD wChair = 0; wChair < GAME_PLAYER; ++wChair) {
        sendGame(wChair, SUB_S_TRUSTEE, &Trustee, sizeof(Trustee));
    }
}

void RoomTable::dropStandIns() {
    for (Chair& chair : m_chairs) chair.pStandIn.reset();
}
