#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "Classes/platform/PlazaMessages.h"

namespace tw::server {

class Connection;

// A user's status as the room announces it.
enum RoomUserStatus : BYTE {
    US_NULL = 0,     // left the room
    US_FREE = 1,     // in the room, no seat
    US_SIT = 2,      // seated
    US_READY = 3,    // seated and ready
    US_OFFLINE = 4,  // seat held for a dropped connection
    US_PLAYING = 5,  // in a running hand
};

// One user of a room: the account as the room shows it, the seat, and the connection it is
// reached through (none while a dropped user's seat is held).
struct RoomUser {
    DWORD dwUserID = 0;
    DWORD dwGameNumber = 0;
    std::string name;  // UTF-8
    WORD wFaceID = 0;
    BYTE cbGender = 0;
    tagUserScore score{};
    WORD wTableID = INVALID_TABLE;
    WORD wChairID = INVALID_CHAIR;
    BYTE cbStatus = US_FREE;
    std::weak_ptr<Connection> connection;
    // Chat allowance: tokens and when they were last counted (seconds of the room clock). A
    // user never counted has the whole burst, however short a time the room has run.
    double fChatTokens = 0;
    double fChatStamp = -std::numeric_limits<double>::infinity();
    // Day (days since the epoch) of the last relief.
    std::int64_t lReliefDay = -1;
};

}  // namespace tw::server
