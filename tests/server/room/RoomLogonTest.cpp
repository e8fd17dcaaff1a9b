#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/RoomMessages.h"
#include "server/login/GbkText.h"
#include "server/room/RoomService.h"
#include "tests/server/support/GameLoginClient.h"
#include "tests/server/support/RawClient.h"
#include "tests/server/support/TestDatabase.h"
#include "tests/server/support/TestServer.h"

// A room logon is checked against the account's stored hash, on both backends: a wrong
// digest and an unknown user id get the same refusal with its text; the right one is let in.

namespace {

class RoomLogonTest : public testing::TestWithParam<TestDatabase::Backend> {
  protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        if (database->missing()) {
            if (database->maySkip()) GTEST_SKIP() << *database->missing();
            FAIL() << *database->missing();
        }
        tw::server::ServerConfig config = TestServer::defaults();
        config.room.listen = "127.0.0.1:0";
        server = std::make_unique<TestServer>(database->url(), config);
        GameLoginClient login(*server);
        ASSERT_TRUE(login.registerAccount("来客", "pw", 1, 1).success);
        dwUserID = login.user.dwUserID;
        std::memcpy(szDigest, login.user.szPassword, sizeof(szDigest));
    }

    // The room's first answer to a logon by user id, as (sub command, payload).
    std::pair<WORD, std::vector<std::uint8_t>> logOn(DWORD dwUser, const char* szPassword) {
        CMD_GR_LogonByUserID logon{};
        logon.dwUserID = dwUser;
        std::memcpy(logon.szPassword, szPassword, sizeof(logon.szPassword));
        logon.cbClientType = PLATFORM_CLIENT_TYPE;
        const auto* pBytes = reinterpret_cast<const std::uint8_t*>(&logon);
        RawClient client(server->process().room()->port());
        EXPECT_TRUE(client.sendPacket(MDM_GR_LOGON, SUB_GR_LOGON_USERID,
                                      std::vector<std::uint8_t>(pBytes, pBytes + sizeof(logon))));
        const auto answer = client.readPacket();
        if (!answer) return {0, {}};
        EXPECT_EQ(answer->Command.wMainCmdID, MDM_GR_LOGON);
        return {answer->Command.wSubCmdID, answer->Payload};
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TestServer> server;
    DWORD dwUserID = 0;
    char szDigest[PASSWORD_FIELD_SIZE] = {};
};

}  // namespace

TEST_P(RoomLogonTest, AWrongDigestOrAnUnknownUserIsRefusedWithTheSameText) {
    char szWrong[PASSWORD_FIELD_SIZE] = {};
    std::memcpy(szWrong, szDigest, sizeof(szWrong));
    szWrong[0] = szWrong[0] == '0' ? '1' : '0';
    // The refusal: an error code, then the text in GBK with its end.
    std::vector<std::uint8_t> refusal(4, 0);
    const std::string text =
        tw::server::GbkText::fromUtf8(tw::server::RoomService::kWrongCredentials, 1024);
    refusal.insert(refusal.end(), text.begin(), text.end());
    refusal.push_back(0);

    const struct {
        const char* name;
        DWORD dwUser;
        const char* szPassword;
    } refused[] = {
        {"a wrong digest", dwUserID, szWrong},
        {"an unknown user", dwUserID + 1000, szDigest},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto [wSubCmdID, payload] = logOn(c.dwUser, c.szPassword);
        EXPECT_EQ(wSubCmdID, SUB_GR_LOGON_ERROR);
        EXPECT_EQ(payload, refusal);
    }
    EXPECT_EQ(logOn(dwUserID, szDigest).first, SUB_GR_LOGON_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Backends, RoomLogonTest,
                         testing::Values(TestDatabase::Backend::Sqlite,
                                         TestDatabase::Backend::Postgres),
                         [](const auto& info) { return TestDatabase::nameOf(info.param); });
