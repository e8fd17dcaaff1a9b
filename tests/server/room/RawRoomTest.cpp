/*
 * Drives a real room over sockets: a player is registered through the login role, logs on with the
 * digest that gave, then asks for a seat. Requests are only sent by sendLogon and askSeat; the
 * answers are found by readUntil, which logOn and sitAt build on. Reading consumes packets, so the
 * waits on one connection must follow the order in which the room answers. placeOf goes round the
 * sockets and asks the room service itself.
 */
#include "tests/server/room/RawRoomTest.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/RoomMessages.h"
#include "server/room/RoomService.h"
#include "tests/server/support/GameLoginClient.h"

namespace {

using namespace std::chrono_literals;

// The room's clock moves at most this far while one wait lasts.
constexpr auto kMostClockPerWait = 200ms;
// Real time one wait may take before it gives up.
constexpr auto kWaitGuard = 30s;

}  // namespace

void RawRoomTest::SetUp() {
    database = std::make_unique<TestDatabase>(GetParam());
    // Both the skip and FAIL return from SetUp and keep the test body from running, so no test
    // meets a null server.
    if (database->missing()) {
        if (database->maySkip()) GTEST_SKIP() << *database->missing();
        FAIL() << *database->missing();
    }
    tw::server::ServerConfig config = TestServer::defaults();
    // Port 0 lets the system pick a free port; sendLogon asks the running room which one it got.
    config.room.listen = "127.0.0.1:0";
    server = std::make_unique<TestServer>(database->url(), config);
}

RawRoomTest::Player RawRoomTest::registerPlayer(const std::string& name) {
    GameLoginClient login(*server);
    EXPECT_TRUE(login.registerAccount(name, "pw", 1, 1).success);
    Player player;
    player.dwUserID = login.user.dwUserID;
    std::memcpy(player.szDigest, login.user.szPassword, sizeof(player.szDigest));
    return player;
}

// Does not wait for an answer, so a test can also look at a refusal. szDigest must point to at
// least as many bytes as logon.szPassword holds: the whole field is copied, whatever is in it.
std::unique_ptr<RawClient> RawRoomTest::sendLogon(DWORD dwUserID, const char* szDigest) {
    CMD_GR_LogonByUserID logon{};
    logon.dwUserID = dwUserID;
    std::memcpy(logon.szPassword, szDigest, sizeof(logon.szPassword));
    logon.cbClientType = PLATFORM_CLIENT_TYPE;
    const auto* pBytes = reinterpret_cast<const std::uint8_t*>(&logon);
    auto client = std::make_unique<RawClient>(server->process().room()->port());
    EXPECT_TRUE(client->sendPacket(MDM_GR_LOGON, SUB_GR_LOGON_USERID,
                                   std::vector<std::uint8_t>(pBytes, pBytes + sizeof(logon))));
    return client;
}

std::optional<RawClient::Packet> RawRoomTest::readUntil(
    RawClient& client, const std::function<bool(const RawClient::Packet&)>& wanted) {
    auto moved = 0ms;
    // The guard runs on real time, because the server's manual clock stands still once the wait
    // has moved it 200 ms. That limit is per call: a logOn followed by a sitAt may move the clock
    // up to 400 ms.
    const auto giveUp = std::chrono::steady_clock::now() + kWaitGuard;
    while (std::chrono::steady_clock::now() < giveUp) {
        for (auto& packet : client.readWaiting()) {
            if (wanted(packet)) return std::move(packet);
        }
        // Checked only after reading, so that packets that came just before the connection closed
        // are still offered to `wanted`.
        if (!client.isOpenNow()) return std::nullopt;
        if (moved < kMostClockPerWait) {
            server->clock.advance(1ms);
            moved += 1ms;
        }
        std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
}

std::unique_ptr<RawClient> RawRoomTest::logOn(const Player& player) {
    auto client = sendLogon(player.dwUserID, player.szDigest);
    // Waits for the error as well as the finish, so a refused logon ends at once instead of
    // running into the 30 s guard.
    const auto finished = readUntil(*client, [](const RawClient::Packet& packet) {
        return packet.Command.wMainCmdID == MDM_GR_LOGON &&
               (packet.Command.wSubCmdID == SUB_GR_LOGON_FINISH ||
                packet.Command.wSubCmdID == SUB_GR_LOGON_ERROR);
    });
    if (!finished || finished->Command.wSubCmdID != SUB_GR_LOGON_FINISH) return nullptr;
    return client;
}

void RawRoomTest::askSeat(RawClient& client, Place place) {
    CMD_GR_UserSitReq request{};
    request.wTableID = place.first;
    request.wChairID = place.second;
    request.cbPassLen = 1;
    const auto* pBytes = reinterpret_cast<const std::uint8_t*>(&request);
    // The packet ends right after the password bytes in use. With cbPassLen 1 that is the single
    // zero byte left by the request's initialisation.
    const std::size_t size = offsetof(CMD_GR_UserSitReq, szTablePass) + request.cbPassLen;
    EXPECT_TRUE(client.sendPacket(MDM_GR_USER, SUB_GR_USER_SIT_REQ,
                                  std::vector<std::uint8_t>(pBytes, pBytes + size)));
}

std::optional<CMD_GR_UserStatus> RawRoomTest::userStatusOf(const RawClient::Packet& packet) {
    if (packet.Command.wMainCmdID != MDM_GR_USER ||
        packet.Command.wSubCmdID != SUB_GR_USER_STATUS ||
        packet.Payload.size() < sizeof(CMD_GR_UserStatus)) {
        return std::nullopt;
    }
    CMD_GR_UserStatus status;
    // Copied out, since the payload is a plain byte buffer with no promise of the struct's
    // alignment.
    std::memcpy(&status, packet.Payload.data(), sizeof(status));
    return status;
}

bool RawRoomTest::sitAt(RawClient& client, const Player& player, Place place) {
    askSeat(client, place);
    // Status packets of other users, or of this player at another place, are read past. `place`
    // must therefore name a definite seat, and a request that brings no such status returns false
    // only when the connection closes or the guard runs out.
    return readUntil(client,
                     [&](const RawClient::Packet& packet) {
                         const auto status = userStatusOf(packet);
                         return status && status->dwUserID == player.dwUserID &&
                                status->wTableID == place.first && status->wChairID == place.second;
                     })
        .has_value();
}

RawRoomTest::Place RawRoomTest::placeOf(DWORD dwUserID) {
    Place place = kNowhere;
    server->process().room()->withService([&](tw::server::RoomService& service) {
        // The place is copied inside the call, so no pointer to the room's user is kept after it.
        // A user the room does not know leaves kNowhere.
        if (const tw::server::RoomUser* user = service.user(dwUserID)) {
            place = {user->wTableID, user->wChairID};
        }
    });
    return place;
}
