#include <cstring>
#include <string>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/RoomMessages.h"
#include "server/login/GbkText.h"
#include "tests/server/room/RawRoomTest.h"

// Asking for a place that cannot be had is refused with its reason, on both backends: the
// player holding the seat keeps it, and the player who asked stays where it was, seated or
// not.

namespace {

class RoomSeatTest : public RawRoomTest {
  protected:
    // The refusal's text, in UTF-8; none when the connection ended before one came.
    std::optional<std::string> refusalHeard(RawClient& client) {
        const auto failed = readUntil(client, [](const RawClient::Packet& packet) {
            return packet.Command.wMainCmdID == MDM_GR_USER &&
                   packet.Command.wSubCmdID == SUB_GR_SIT_FAILED;
        });
        if (!failed || failed->Payload.size() != sizeof(CMD_GR_SitFailed)) return std::nullopt;
        CMD_GR_SitFailed refusal;
        std::memcpy(&refusal, failed->Payload.data(), sizeof(refusal));
        return tw::server::GbkText::fieldToUtf8(refusal.szDescribe, sizeof(refusal.szDescribe));
    }
};

}  // namespace

TEST_P(RoomSeatTest, APlaceThatCannotBeHadIsRefusedAndNobodyMoves) {
    const Player holder = registerPlayer("坐主");
    const auto holderClient = logOn(holder);
    ASSERT_TRUE(holderClient);
    ASSERT_TRUE(sitAt(*holderClient, holder, {0, 0}));

    const struct {
        const char* name;
        Place own;  // where the asking player sits first
        Place asked;
        const char* refusal;
    } cases[] = {
        {"a seat another player holds", kNowhere, {0, 0}, "座位已经有人，请换一个座位"},
        {"the same, asked from a seat of its own", {1, 2}, {0, 0}, "座位已经有人，请换一个座位"},
        {"a table the room does not have", kNowhere, {99, 0}, "座位不存在"},
        {"a chair no table has", {0, 1}, {0, GAME_PLAYER}, "座位不存在"},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Player asker = registerPlayer("来客" + std::to_string(++nCase));
        const auto client = logOn(asker);
        ASSERT_TRUE(client);
        if (c.own != kNowhere) ASSERT_TRUE(sitAt(*client, asker, c.own));
        askSeat(*client, c.asked);
        EXPECT_EQ(refusalHeard(*client), std::string(c.refusal));
        EXPECT_EQ(placeOf(asker.dwUserID), c.own);
        EXPECT_EQ(placeOf(holder.dwUserID), Place(0, 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RoomSeatTest,
                         testing::Values(TestDatabase::Backend::Sqlite,
                                         TestDatabase::Backend::Postgres),
                         [](const auto& info) { return TestDatabase::nameOf(info.param); });
