#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/PlazaMessages.h"
#include "server/login/GbkText.h"
#include "server/room/RoomService.h"
#include "tests/server/room/RawRoomTest.h"

// A room logon is checked against the account's stored hash, on both backends: a wrong
// digest and an unknown user id get the same refusal with its text; the right one is let in
// and told the room in the order the room client needs.

namespace {

class RoomLogonTest : public RawRoomTest {};

using Command = std::pair<WORD, WORD>;

bool isLogonAnswer(const RawClient::Packet& packet) {
    return packet.Command.wMainCmdID == MDM_GR_LOGON &&
           packet.Command.wSubCmdID != SUB_GR_LOGON_USERID;
}

}  // namespace

TEST_P(RoomLogonTest, AWrongDigestOrAnUnknownUserIsRefusedWithTheSameText) {
    const Player player = registerPlayer("来客");
    char szWrong[PASSWORD_FIELD_SIZE] = {};
    std::memcpy(szWrong, player.szDigest, sizeof(szWrong));
    szWrong[0] = szWrong[0] == '0' ? '1' : '0';
    // The refusal: an error code, then the text in GBK with its end.
    std::vector<std::uint8_t> refusal(4, 0);
    const std::string text =
        tw::server::GbkText::fromUtf8(tw::server::RoomService::kWrongCredentials, 1024);
    refusal.insert(refusal.end(), text.begin(), text.end());
    refusal.push_back(0);

    const struct {
        const char* name;
        DWORD dwUserID;
        const char* szDigest;
    } refused[] = {
        {"a wrong digest", player.dwUserID, szWrong},
        {"an unknown user", player.dwUserID + 1000, player.szDigest},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto client = sendLogon(c.dwUserID, c.szDigest);
        const auto answer = readUntil(*client, isLogonAnswer);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->Command.wSubCmdID, SUB_GR_LOGON_ERROR);
        EXPECT_EQ(answer->Payload, refusal);
    }
    const auto client = sendLogon(player.dwUserID, player.szDigest);
    const auto answer = readUntil(*client, isLogonAnswer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Command.wSubCmdID, SUB_GR_LOGON_SUCCESS);
}

// After the logon: success, the room's configuration and its end, the users (the own one
// among them), the table states, and the end of the logon, in that order.
TEST_P(RoomLogonTest, ALogonIsAnsweredInTheOrderTheRoomClientNeeds) {
    const Player player = registerPlayer("来客");
    const auto client = sendLogon(player.dwUserID, player.szDigest);
    std::vector<Command> heard;
    bool bOwnUser = false;
    ASSERT_TRUE(readUntil(*client, [&](const RawClient::Packet& packet) {
        const Command command{packet.Command.wMainCmdID, packet.Command.wSubCmdID};
        heard.push_back(command);
        if (command == Command{MDM_GR_USER, SUB_GR_USER_COME} &&
            packet.Payload.size() == sizeof(tagPhoneUserInfoHead)) {
            tagPhoneUserInfoHead head;
            std::memcpy(&head, packet.Payload.data(), sizeof(head));
            bOwnUser = bOwnUser || head.dwUserID == player.dwUserID;
        }
        return command == Command{MDM_GR_LOGON, SUB_GR_LOGON_FINISH};
    }));
    const auto at = [&](Command command) {
        return std::find(heard.begin(), heard.end(), command) - heard.begin();
    };
    const Command order[] = {
        {MDM_GR_LOGON, SUB_GR_LOGON_SUCCESS}, {MDM_GR_INFO, SUB_GR_SERVER_INFO},
        {MDM_GR_INFO, SUB_GR_CONFIG_FINISH},  {MDM_GR_USER, SUB_GR_USER_COME},
        {MDM_GR_STATUS, SUB_GR_TABLE_INFO},   {MDM_GR_LOGON, SUB_GR_LOGON_FINISH},
    };
    for (std::size_t i = 1; i < std::size(order); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(at(order[i - 1]), at(order[i]));
    }
    EXPECT_EQ(at(order[std::size(order) - 1]), static_cast<long>(heard.size()) - 1);
    EXPECT_TRUE(bOwnUser);
}

INSTANTIATE_TEST_SUITE_P(Backends, RoomLogonTest,
                         testing::Values(TestDatabase::Backend::Sqlite,
                                         TestDatabase::Backend::Postgres),
                         [](const auto& info) { return TestDatabase::nameOf(info.param); });
