#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "server/login/PasswordHasher.h"
#include "server/room/RoomTableSettings.h"

namespace tw::server {

// One room as the operator sets it up: its identity in the room list, where it listens, its
// tables and stakes, and how long a dropped player's seat is kept.
struct RoomSettings {
    // Unique across every room process sharing the database.
    std::uint16_t id = 1;
    std::string name = "新手房";
    std::string listen = "127.0.0.1:7602";
    // The address the room list gives the clients; empty: the host of `listen`.
    std::string publicAddress;
    std::uint16_t kind = 1;
    unsigned tableCount = 30;
    // Gold a user needs to sit down.
    std::int64_t minGold = 0;
    RoomTableSettings table;
    std::chrono::milliseconds holdTime{300000};
    // Relief tops gold up to this, once a day.
    std::int64_t reliefGold = 999;
    // Chat: messages a second per user, with a burst of twice that.
    double chatPerSecond = 2.0;
    // Shown in every client's marquee after its logon; empty: none.
    std::string welcome;
    // What checking a logon against a missing account costs (tests may make it cheap).
    PasswordHasher::Cost hashCost = PasswordHasher::Cost::Interactive;
    // How long a process starting this room waits for another that runs it to let go.
    std::chrono::milliseconds takeoverWait{30000};
};

}  // namespace tw::server
