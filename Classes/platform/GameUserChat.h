#pragma once

#include "Classes/platform/TableFrameMessages.h"
#include "engine/core/Ref.h"

// A chat line from one user to everybody (target 0) or to one user. The text is UTF-8; it is
// empty when the conversion has nothing to give.
class GameUserChat : public tw::Ref {
  public:
    GameUserChat() = default;
    // Reads at most wChatLength bytes of the message field, up to its NUL.
    explicit GameUserChat(const CMD_GF_UserChat* pChat);

    WORD wChatLength = 0;
    DWORD dwReserved = 0;
    DWORD dwSendUserID = 0;
    DWORD dwTargetUserID = 0;
    char szChatMessage[128] = {};
};
