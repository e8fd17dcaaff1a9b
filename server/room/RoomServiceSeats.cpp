#include <string>

#include "Classes/platform/PlatformCommands.h"
#include "server/core/ServerLog.h"
#include "server/room/RoomPackets.h"
#include "server/room/RoomService.h"

// Seats: sitting down at a chosen or any free place, standing up, leaving a running hand,
// relief for a user short of gold, and the seat held for a dropped connection.

namespace tw::server {

namespace {

constexpr const char* kAlreadyPlaying = "您正在游戏中，不能换座位";
constexpr const char* kRoomFull = "房间已满，请稍后再试";
constexpr const char* kNoSuchPlace = "座位不存在";
constexpr const char* kTableBusy = "游戏已经开始，请换一张桌子";
constexpr const char* kPlaceTaken = "座位已经有人，请换一个座位";
constexpr const char* kNoRelief = "今天已经领取过救济金，或者金币还够用";

std::string lackGoldText(std::int64_t minGold) {
    return "您的金币不足，进入本房间至少需要" + std::to_string(minGold) + "金币";
}

}  // namespace

RoomUser* RoomService::userAt(WORD wTableID, WORD wChairID) {
    if (wTableID >= m_tables.size()) return nullptr;
    const DWORD dwUserID = m_tables[wTableID]->getUserID(wChairID);
    const auto found = m_users.find(dwUserID);
    return found == m_users.end() ? nullptr : &found->second;
}

// Any free place: a waiting table with somebody at it first, so tables fill up, then the
// first empty one.
bool RoomService::findPlace(WORD& wTableID, WORD& wChairID) const {
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& pTable : m_tables) {
            if (pTable->isPlaying() || pTable->freeChair() == INVALID_CHAIR) continue;
            if (pass == 0 && pTable->isEmpty()) continue;
            wTableID = pTable->getTableID();
            wChairID = pTable->freeChair();
            return true;
        }
    }
    return false;
}

void RoomService::refuseSeat(const RoomUser& user, const std::string& reason, bool bLackGold) {
    send(user, MDM_GR_USER, SUB_GR_SIT_FAILED, RoomPackets::sitFailed(reason, bLackGold));
}

// Why the place asked for cannot be had, checked before the user gives up the seat it has,
// so that a refused move leaves it where it was; none for any table, or any chair of one.
const char* RoomService::placeRefusal(const RoomUser& user, WORD wTableID, WORD wChairID) const {
    if (wTableID == INVALID_TABLE) return nullptr;
    if (wTableID >= m_tables.size()) return kNoSuchPlace;
    const RoomTable& table = *m_tables[wTableID];
    if (table.isPlaying()) return kTableBusy;
    if (wChairID == INVALID_CHAIR) return nullptr;
    if (wChairID >= GAME_PLAYER) return kNoSuchPlace;
    const DWORD dwHolder = table.getUserID(wChairID);
    return dwHolder != 0 && dwHolder != user.dwUserID ? kPlaceTaken : nullptr;
}

void RoomService::sitDown(DWORD dwUserID, WORD wTableID, WORD wChairID) {
    const auto found = m_users.find(dwUserID);
    if (found == m_users.end()) return;
    RoomUser& user = found->second;
    if (user.wTableID != INVALID_TABLE && m_tables[user.wTableID]->isPlaying()) {
        return refuseSeat(user, kAlreadyPlaying, false);
    }
    if (const char* szRefusal = placeRefusal(user, wTableID, wChairID)) {
        return refuseSeat(user, szRefusal, false);
    }
    freeSeat(user);
    if (user.score.lGold < m_settings.minGold) {
        return refuseSeat(user, lackGoldText(m_settings.minGold), true);
    }
    if (wTableID == INVALID_TABLE && !findPlace(wTableID, wChairID)) {
        return refuseSeat(user, kRoomFull, false);
    }
    RoomTable& table = *m_tables[wTableID];
    if (wChairID == INVALID_CHAIR) wChairID = table.freeChair();
    if (wChairID >= GAME_PLAYER) return refuseSeat(user, kTableBusy, false);
    if (!table.sitDown(wChairID, dwUserID)) return refuseSeat(user, kPlaceTaken, false);
    user.wTableID = wTableID;
    user.wChairID = wChairID;
    introduceAtTable(user);
    announceStatus(user);
}

// Between hands only; during a hand the client leaves through leaveGame.
void RoomService::standUp(DWORD dwUserID) {
    const auto found = m_users.find(dwUserID);
    if (found == m_users.end() || found->second.wTableID == INVALID_TABLE) return;
    if (m_tables[found->second.wTableID]->isPlaying()) return;
    freeSeat(found->second);
}

void RoomService::leaveGame(DWORD dwUserID) {
    const auto found = m_users.find(dwUserID);
    if (found == m_users.end() || found->second.wTableID == INVALID_TABLE) return;
    RoomUser& user = found->second;
    m_tables[user.wTableID]->leaveHand(user.wChairID);
    if (m_tables[user.wTableID]->isPlaying()) return;
    freeSeat(user);
}

void RoomService::freeSeat(RoomUser& user) {
    if (user.wTableID == INVALID_TABLE) return;
    if (!m_tables[user.wTableID]->standUp(user.wChairID)) return;
    const WORD wFormerTableID = user.wTableID;
    user.wTableID = INVALID_TABLE;
    user.wChairID = INVALID_CHAIR;
    announceStatus(user, wFormerTableID);
}

void RoomService::enterTable(DWORD dwUserID) {
    const auto found = m_users.find(dwUserID);
    if (found == m_users.end() || found->second.wTableID == INVALID_TABLE) return;
    m_tables[found->second.wTableID]->enterTable(found->second.wChairID);
}

void RoomService::ready(DWORD dwUserID) {
    const auto found = m_users.find(dwUserID);
    if (found == m_users.end() || found->second.wTableID == INVALID_TABLE) return;
    m_tables[found->second.wTableID]->setReady(found->second.wChairID);
}

bool RoomService::gameCommand(DWORD dwUserID, WORD wSubCmdID, const void* pData, WORD wDataSize) {
    const auto found = m_users.find(dwUserID);
    if (found == m_users.end() || found->second.wTableID == INVALID_TABLE) {
        return RoomTable::isWellFormedCommand(wSubCmdID, wDataSize);
    }
    return m_tables[found->second.wTableID]->gameCommand(found->second.wChairID, wSubCmdID, pData,
                                                         wDataSize);
}

// Relief is decided in the store (once a day, only below the relief gold); the new gold is
// announced to the room.
void RoomService::askRelief(DWORD dwUserID) {
    const std::int64_t day = m_clock.wallMillis() / (24 * 3600 * 1000LL);
    asio::post(m_workers, [this, dwUserID, day] {
        std::optional<Account> account;
        try {
            account = m_store.relieve(dwUserID, m_settings.reliefGold, day);
        } catch (const std::exception& error) {
            logLine(LogLevel::Warning, "room %u: relief failed: %s", m_settings.id, error.what());
        }
        asio::post(m_context, [this, dwUserID, account] {
            const auto found = m_users.find(dwUserID);
            if (found == m_users.end()) return;
            if (!account) {
                send(found->second, MDM_GR_SYSTEM, SUB_GR_MESSAGE,
                     RoomPackets::message(SMT_EJECT, kNoRelief));
                return;
            }
            applyAccount(*account);
            tellAround(found->second, MDM_GR_USER, SUB_GR_USER_SCORE,
                       RoomPackets::userScore(found->second));
        });
    });
}

// A user without a seat, or at a table between hands, leaves the room with its connection;
// a player in a running hand keeps the seat for the hold time.
void RoomService::connectionClosed(DWORD dwUserID, const Connection* pConnection) {
    const auto found = m_users.find(dwUserID);
    if (found == m_users.end()) return;
    RoomUser& user = found->second;
    const auto current = user.connection.lock();
    if (current && current.get() != pConnection) return;
    user.connection.reset();
    if (user.wTableID != INVALID_TABLE && m_tables[user.wTableID]->isPlaying()) {
        holdSeat(user);
        return;
    }
    freeSeat(user);
    removeUser(dwUserID);
}

void RoomService::holdSeat(RoomUser& user) {
    logLine(LogLevel::Info, "room %u: user %u dropped, seat held", m_settings.id, user.dwUserID);
    m_tables[user.wTableID]->setConnected(user.wChairID, false);
    announceStatus(user);
    const DWORD dwUserID = user.dwUserID;
    m_scheduler.performAfter(&user, static_cast<float>(m_settings.holdTime.count()) / 1000.0f,
                             [this, dwUserID] { onHoldExpired(dwUserID); });
}

// Nobody came back: the seat is freed as if the player had left. Leaving the hand settles
// it, which already lets every dropped player of the table go.
void RoomService::onHoldExpired(DWORD dwUserID) {
    const auto found = m_users.find(dwUserID);
    if (found == m_users.end() || !found->second.connection.expired()) return;
    logLine(LogLevel::Info, "room %u: user %u did not come back", m_settings.id, dwUserID);
    const RoomUser& user = found->second;
    if (user.wTableID != INVALID_TABLE && m_tables[user.wTableID]->isPlaying()) {
        // A hand already won ends on its own in a moment, and that frees the seat.
        m_tables[user.wTableID]->leaveHand(user.wChairID);
        return;
    }
    freeSeat(found->second);
    removeUser(dwUserID);
}

}  // namespace tw::server
