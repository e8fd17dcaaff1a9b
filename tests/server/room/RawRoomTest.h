#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/RoomMessages.h"
#include "Classes/rules/RuleConstants.h"
#include "tests/server/support/RawClient.h"
#include "tests/server/support/TestDatabase.h"
#include "tests/server/support/TestServer.h"

// A room of the server process on loopback, on both backends, with accounts registered through
// the login role, spoken to packet by packet through plain sockets. The room's clock moves
// only when the test says so, so nothing times out while a test waits for a packet.
class RawRoomTest : public testing::TestWithParam<TestDatabase::Backend> {
  protected:
    struct Player {
        DWORD dwUserID = 0;
        char szDigest[PASSWORD_FIELD_SIZE] = {};
    };
    // A table and a chair; kNowhere: none, or (asking for a seat) any.
    using Place = std::pair<WORD, WORD>;
    static constexpr Place kNowhere{INVALID_TABLE, INVALID_CHAIR};

    void SetUp() override;

    // Registers a player through the login role.
    Player registerPlayer(const std::string& name);
    // A connection that has sent a logon by user id.
    std::unique_ptr<RawClient> sendLogon(DWORD dwUserID, const char* szDigest);
    // Reads the client's packets until one satisfies `wanted` (given each packet as it
    // arrives). The room's clock moves on a millisecond at a time while it waits, so that the
    // room's steps due at once run, but never more than a fraction of a second in all: no
    // timeout or computer player's move falls due. None when the connection ends first.
    std::optional<RawClient::Packet> readUntil(
        RawClient& client, const std::function<bool(const RawClient::Packet&)>& wanted);
    // A connection whose logon the room has answered to its end; none when it was refused.
    std::unique_ptr<RawClient> logOn(const Player& player);
    // Asks for a seat as the room client does, with an empty table password.
    static void askSeat(RawClient& client, Place place);
    // The user status a packet carries; none for any other packet.
    static std::optional<CMD_GR_UserStatus> userStatusOf(const RawClient::Packet& packet);
    // Asks for the seat and reads until the room says the player sits there.
    bool sitAt(RawClient& client, const Player& player, Place place);
    // Where the room has the user sitting (kNowhere: no seat, or not in the room).
    Place placeOf(DWORD dwUserID);

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TestServer> server;
};
