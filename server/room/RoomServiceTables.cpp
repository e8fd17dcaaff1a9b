#include "Classes/platform/PlatformCommands.h"
#include "server/core/ServerLog.h"
#include "server/room/RoomPackets.h"
#include "server/room/RoomService.h"

// What the tables tell the room: packets for a chair's user, status changes to announce, and
// finished hands to store. After a hand, users whose connection is gone leave their seat.

namespace tw::server {

void RoomService::sendToChair(WORD wTableID, WORD wChairID, WORD wMainCmdID, WORD wSubCmdID,
                              const void* pData, WORD wDataSize) {
    RoomUser* pUser = userAt(wTableID, wChairID);
    if (pUser == nullptr) return;
    if (const auto connection = pUser->connection.lock()) {
        connection->send(wMainCmdID, wSubCmdID, pData, wDataSize);
    }
}

void RoomService::chairStatusChanged(WORD wTableID, WORD wChairID) {
    if (RoomUser* pUser = userAt(wTableID, wChairID)) announceStatus(*pUser);
}

void RoomService::tableStatusChanged(WORD wTableID) {
    tellTable(wTableID, MDM_GR_STATUS, SUB_GR_TABLE_STATUS,
              RoomPackets::tableStatus(wTableID, m_tables[wTableID]->isPlaying()));
}

// The accounts change and the journaled hand closes in one transaction, before the table's
// next hand can start and before any chair hears the hand's end.
void RoomService::storeHand(const HandSettlement& settlement) {
    try {
        for (const Account& account :
             m_store.settle(settlement, m_settings.id, m_clock.wallMillis())) {
            applyAccount(account);
        }
    } catch (const std::exception& error) {
        logLine(LogLevel::Error, "room %u: a hand of table %u was not stored: %s", m_settings.id,
                settlement.wTableID, error.what());
    }
}

// After the chairs heard the end: the chairs and those around them hear the new scores, and the
// seats of users who left during the hand are freed.
void RoomService::handSettled(const HandSettlement& settlement) {
    for (const auto& chair : settlement.chairs) {
        const auto found = m_users.find(chair.dwUserID);
        if (found == m_users.end()) continue;
        tellAround(found->second, MDM_GR_USER, SUB_GR_USER_SCORE,
                   RoomPackets::userScore(found->second));
    }
    for (const auto& chair : settlement.chairs) {
        const auto found = m_users.find(chair.dwUserID);
        if (found == m_users.end() || !found->second.connection.expired()) continue;
        freeSeat(found->second);
        removeUser(chair.dwUserID);
    }
}

}  // namespace tw::server
