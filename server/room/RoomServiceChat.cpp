#include <algorithm>
#include <cstring>

#include "Classes/platform/PlatformCommands.h"
#include "server/login/GbkText.h"
#include "server/room/RoomPackets.h"
#include "server/room/RoomService.h"

// Chat: a user's line goes to its table (or, without a seat, to the room), as valid GBK of
// at most the field's size, at a few lines a second per user; the sender is always the
// connection's own user.

namespace tw::server {

bool RoomService::takeChatToken(RoomUser& user) {
    const double fBurst = 2 * m_settings.chatPerSecond;
    const double fNow = now();
    user.fChatTokens =
        std::min(fBurst, user.fChatTokens + (fNow - user.fChatStamp) * m_settings.chatPerSecond);
    user.fChatStamp = fNow;
    if (user.fChatTokens < 1.0) return false;
    user.fChatTokens -= 1.0;
    return true;
}

void RoomService::chat(DWORD dwUserID, const CMD_GF_UserChat& message) {
    const auto found = m_users.find(dwUserID);
    if (found == m_users.end()) return;
    RoomUser& sender = found->second;
    const auto text = GbkText::fieldToUtf8(message.szChatMessage, sizeof(message.szChatMessage));
    if (!text || text->empty() || !takeChatToken(sender)) return;

    CMD_GF_UserChat relayed{};
    relayed.dwSendUserID = dwUserID;
    relayed.dwTargetUserID = message.dwTargetUserID;
    GbkText::toField(*text, relayed.szChatMessage, sizeof(relayed.szChatMessage));
    const auto payload = RoomPackets::chat(relayed);
    if (sender.wTableID == INVALID_TABLE) {
        broadcast(MDM_GR_USER, SUB_GR_USER_CHAT, payload);
        return;
    }
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        if (RoomUser* pUser = userAt(sender.wTableID, wChairID)) {
            send(*pUser, MDM_GF_FRAME, SUB_GF_USER_CHAT, payload);
        }
    }
}

}  // namespace tw::server
