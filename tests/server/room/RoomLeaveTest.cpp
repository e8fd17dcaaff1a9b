/*
 * Drives a room server through raw sockets, packet by packet, and then compares what the clients
 * were told with what the account store holds. A fixture helper registers and seats the players
 * one after another and returns once the deal has reached each client. The test then drops one
 * socket, has another player leave, and follows both events through the packets of those still
 * listening. The seats array carries each player's account, socket and assigned chair from one
 * step to the next, so the hand must be started before anything else is done.
 */
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/RoomMessages.h"
#include "Classes/table/GameProtocol.h"
#include "server/room/RoomTableSettings.h"
#include "server/storage/AccountStore.h"
#include "tests/server/room/RawRoomTest.h"

// Three players at one table in a running hand, spoken to by plain sockets on both backends:
// a dropped player is shown offline to its table-mates while its seat is held, and a player
// who leaves the hand ends it for everybody as the leaver, pays each of the others the flee
// stake and is counted as fleeing in the store.

namespace {

// A size mismatch is recorded as a test failure but does not stop the decoding: the copy takes the
// smaller of the two sizes, and what a short payload leaves out stays zero.
template <class Message>
Message as(const RawClient::Packet& packet) {
    Message message{};
    EXPECT_EQ(packet.Payload.size(), sizeof(Message));
    std::memcpy(&message, packet.Payload.data(), std::min(packet.Payload.size(), sizeof(message)));
    return message;
}

bool is(const RawClient::Packet& packet, WORD wMainCmdID, WORD wSubCmdID) {
    return packet.Command.wMainCmdID == wMainCmdID && packet.Command.wSubCmdID == wSubCmdID;
}

class RoomLeaveTest : public RawRoomTest {
  protected:
    struct Seat {
        Player player;
        std::unique_ptr<RawClient> client;
        WORD wChairID = INVALID_CHAIR;
    };

    // Three players log on, sit down anywhere, enter the table and get ready; the hand is
    // dealt to each of them.
    void startHand() {
        for (int i = 0; i < 3; ++i) {
            Seat& seat = seats[i];
            seat.player = registerPlayer("离座者" + std::to_string(i));
            seat.client = sendLogon(seat.player.dwUserID, seat.player.szDigest);
            ASSERT_TRUE(readUntil(*seat.client, [](const RawClient::Packet& packet) {
                return is(packet, MDM_GR_LOGON, SUB_GR_LOGON_FINISH);
            }));
            // Only the first byte of the password field is sent, a zero from the initialiser,
            // which agrees with cbPassLen = 1.
            CMD_GR_UserSitReq sit{};
            sit.wTableID = 0xFFFF;
            sit.wChairID = 0xFFFF;
            sit.cbPassLen = 1;
            const auto* pSit = reinterpret_cast<const std::uint8_t*>(&sit);
            seat.client->sendPacket(MDM_GR_USER, SUB_GR_USER_SIT_REQ,
                                    std::vector<std::uint8_t>(
                                        pSit, pSit + offsetof(CMD_GR_UserSitReq, szTablePass) + 1));
            // The command is tested before decoding, since as() would report a failure for a
            // packet of another size. The user id then skips status packets about the other
            // players.
            const auto seated = readUntil(*seat.client, [&](const RawClient::Packet& packet) {
                return is(packet, MDM_GR_USER, SUB_GR_USER_STATUS) &&
                       as<CMD_GR_UserStatus>(packet).dwUserID == seat.player.dwUserID;
            });
            ASSERT_TRUE(seated);
            const auto status = as<CMD_GR_UserStatus>(*seated);
            ASSERT_EQ(status.wTableID, 0);
            // The chair is the server's choice, so later checks compare with this value and not
            // with the index in seats.
            seat.wChairID = status.wChairID;
            seat.client->sendPacket(MDM_GF_FRAME, SUB_GF_ENTER_TABLE, {1});
            seat.client->sendPacket(MDM_GF_FRAME, SUB_GF_USER_READY);
        }
        // The deal is awaited in a second loop, after all three have sent ready; waiting inside
        // the first would stall on a player whose table-mates are not seated yet.
        for (Seat& seat : seats) {
            ASSERT_TRUE(readUntil(*seat.client, [](const RawClient::Packet& packet) {
                return is(packet, MDM_GF_GAME, SUB_S_GAME_START);
            }));
        }
    }

    Seat seats[3];
};

}  // namespace

TEST_P(RoomLeaveTest, ADroppedPlayerIsShownOfflineAndALeaverEndsTheHandAndPays) {
    startHand();
    // A failed ASSERT inside startHand returns from that helper only, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;

    seats[2].client.reset();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto offline = readUntil(*seats[i].client, [&](const RawClient::Packet& packet) {
            return is(packet, MDM_GR_USER, SUB_GR_USER_STATUS) &&
                   as<CMD_GR_UserStatus>(packet).dwUserID == seats[2].player.dwUserID;
        });
        ASSERT_TRUE(offline);
        const auto status = as<CMD_GR_UserStatus>(*offline);
        EXPECT_EQ(status.cbUserStatus, 4) << "offline, the seat held";
        EXPECT_EQ(status.wTableID, 0);
        EXPECT_EQ(status.wChairID, seats[2].wChairID);
    }

    seats[0].client->sendPacket(MDM_GR_USER, SUB_GR_USER_LEFT_GAME_REQ);
    const auto ended = readUntil(*seats[1].client, [](const RawClient::Packet& packet) {
        return is(packet, MDM_GF_GAME, SUB_S_GAME_END);
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(as<CMD_S_GameEnd>(*ended).wLeftUser, seats[0].wChairID);

    // The hand's end goes out after its settlement is stored.
    const RoomTableSettings table = TestServer::defaults().room.table;
    const std::int64_t lStake = table.lFleeCells * table.lCellScore;
    const std::int64_t lStartGold = TestServer::defaults().login.startGold;
    tw::server::AccountStore accounts(server->database());
    // The leaver pays both others, the offline one included, and the changes sum to zero: with a
    // stake of 50 they are -100, +50 and +50.
    const std::int64_t lExpected[3] = {lStartGold - 2 * lStake, lStartGold + lStake,
                                       lStartGold + lStake};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto account = accounts.findById(seats[i].player.dwUserID);
        ASSERT_TRUE(account);
        EXPECT_EQ(account->gold, lExpected[i]);
        EXPECT_EQ(account->flees, i == 0 ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RoomLeaveTest,
                         testing::Values(TestDatabase::Backend::Sqlite,
                                         TestDatabase::Backend::Postgres),
                         [](const auto& info) { return TestDatabase::nameOf(info.param); });
