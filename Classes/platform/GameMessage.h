#pragma once

#include "Classes/platform/TableFrameMessages.h"
#include "engine/core/Ref.h"

// A system message of the room or the table: its type bits (marquee, dialog, leave the
// table …), its length on the wire and its text, already converted to UTF-8 by the room
// client.
class GameMessage : public tw::Ref {
  public:
    GameMessage() = default;
    explicit GameMessage(const CMD_GF_Message* pMessage);

    WORD wMessageType = 0;
    WORD wMessageLength = 0;
    char szContent[1024] = {};
};
