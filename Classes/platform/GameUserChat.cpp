/*
 * Copies a chat message and converts its text from GBK to UTF-8.
 */
#include "Classes/platform/GameUserChat.h"

#include <algorithm>

#include "Classes/platform/WireText.h"

GameUserChat::GameUserChat(const CMD_GF_UserChat* pChat)
    : wChatLength(pChat->wChatLength),
      dwReserved(pChat->dwReserved),
      dwSendUserID(pChat->dwSendUserID),
      dwTargetUserID(pChat->dwTargetUserID) {
    // Caps the announced length at the field size, so an oversized wChatLength cannot cause reads
    // beyond it.
    const std::size_t carried =
        std::min<std::size_t>(pChat->wChatLength, sizeof(pChat->szChatMessage));
    convertGbkFieldToUtf8(szChatMessage, sizeof(szChatMessage), pChat->szChatMessage, carried);
}
