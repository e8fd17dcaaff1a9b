/*
 * Writes each hand and command to the journal directly on the calling thread, which keeps them in
 * the order they happen, and rebuilds unfinished hands at the start. Store exceptions stop here:
 * the tables get an empty id or false instead. A resumed hand's users enter m_users seated but
 * without a connection, the same state a drop leaves, so a later logon takes up the seat through
 * admit().
 */
#include "server/core/ServerLog.h"
#include "server/room/RoomService.h"

// The room's side of the hand journal: the tables' hands and commands written to the store
// as they happen, and the open hands rebuilt when the room starts again.

namespace tw::server {

std::optional<std::int64_t> RoomService::handStarted(const JournalHandStart& start) {
    try {
        return m_journal.begin(m_settings.id, start, m_clock.wallMillis());
    } catch (const std::exception& error) {
        logLine(LogLevel::Error, "room %u: table %u could not journal a new hand: %s",
                m_settings.id, start.wTableID, error.what());
        return std::nullopt;
    }
}

bool RoomService::commandAccepted(std::int64_t handId, std::uint32_t seq,
                                  const JournalCommand& command) {
    // True is returned only once the append has come back without an exception, so the table can
    // tell a stored command from a lost one.
    try {
        m_journal.append(handId, seq, command);
        return true;
    } catch (const std::exception& error) {
        logLine(LogLevel::Error, "room %u: hand %lld could not journal a command: %s",
                m_settings.id, static_cast<long long>(handId), error.what());
        return false;
    }
}

void RoomService::resumeHands() {
    std::vector<JournaledHand> hands;
    try {
        hands = m_journal.unfinished(m_settings.id);
    } catch (const std::exception& error) {
        logLine(LogLevel::Error, "room %u: the journal could not be read: %s", m_settings.id,
                error.what());
        // Without a readable journal the room still starts, with no hands resumed.
        return;
    }
    std::size_t nResumed = 0;
    for (const JournaledHand& hand : hands) {
        // Caught per hand, so one that throws does not keep the rest from coming back: with three
        // open hands and one failure the log says 2 of 3.
        try {
            if (resumeHand(hand)) ++nResumed;
        } catch (const std::exception& error) {
            logLine(LogLevel::Error, "room %u: hand %lld could not be resumed: %s", m_settings.id,
                    static_cast<long long>(hand.handId), error.what());
        }
    }
    if (!hands.empty()) {
        logLine(LogLevel::Info, "room %u: resumed %zu of %zu open hands from the journal",
                m_settings.id, nResumed, hands.size());
    }
}

// The hand's users come back as users whose connection dropped: in the room, seated, with
// their seat held until they log on again.
bool RoomService::resumeHand(const JournaledHand& hand) {
    const WORD wTableID = hand.start.wTableID;
    std::vector<Account> accounts;
    for (DWORD dwUserID : hand.start.dwUserID) {
        // A user already in the room, say seated by a hand resumed earlier, cannot be seated
        // again. Stopping here leaves too few accounts, which the size check below turns into a
        // refusal.
        if (m_users.count(dwUserID) != 0) break;
        auto account = m_store.account(dwUserID);
        if (!account) break;
        accounts.push_back(std::move(*account));
    }
    // The order matters: the id is checked before it indexes m_tables, and the table takes the
    // hand only when all accounts are there. Users are seated after that, so a refused hand adds
    // none.
    if (wTableID >= m_tables.size() || accounts.size() != GAME_PLAYER ||
        !m_tables[wTableID]->resumeHand(hand)) {
        logLine(LogLevel::Error, "room %u: journaled hand %lld of table %u cannot be resumed",
                m_settings.id, static_cast<long long>(hand.handId), wTableID);
        return false;
    }
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        // The accounts were collected in the order of the hand's user ids, so the index is also
        // the chair.
        seatHeldUser(accounts[wChairID], wTableID, wChairID);
    }
    return true;
}

// No connection is set, so the user does not count as online and sends to it are dropped.
void RoomService::seatHeldUser(const Account& account, WORD wTableID, WORD wChairID) {
    RoomUser& user = m_users[account.userId];
    user.dwUserID = account.userId;
    user.dwGameNumber = account.gameNumber;
    user.name = account.name;
    user.wFaceID = static_cast<WORD>(account.face);
    user.cbGender = static_cast<BYTE>(account.gender);
    user.wTableID = wTableID;
    user.wChairID = wChairID;
    applyAccount(account);
    user.cbStatus = US_OFFLINE;
    const DWORD dwUserID = user.dwUserID;
    // Converts to the scheduler's seconds: a count of 90000 gives 90. The entry is the timer's
    // target, so admit() can cancel it at the logon, and the callback carries the id, not a
    // reference.
    m_scheduler.performAfter(&user, static_cast<float>(m_settings.holdTime.count()) / 1000.0f,
                             [this, dwUserID] { onHoldExpired(dwUserID); });
}

}  // namespace tw::server
