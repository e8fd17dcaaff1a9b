/*
 * Plays whole registrations and logons through a game client against a running test server, then
 * checks both the answer and what the database holds. The client keeps the account data of its
 * latest answer in client->user, so a test copies an id before the next request replaces it. Time
 * comes from the server's manual clock, which makes heartbeat ages and login delays exact without
 * any waiting.
 */
#include <gtest/gtest.h>

#include "server/login/LoginHandler.h"
#include "server/storage/AccountStore.h"
#include "server/storage/RoomRegistry.h"
#include "tests/server/support/GameLoginClient.h"
#include "tests/server/support/StorageBackendTest.h"
#include "tests/server/support/TestServer.h"

namespace {

using tw::server::LoginHandler;
using Outcome = GameLoginClient::Outcome;
using Texts = std::vector<std::string>;

// The game's login client against the login role, on both backends.
class LoginRoleTest : public StorageBackendTest {
  protected:
    void SetUp() override {
        StorageBackendTest::SetUp();
        if (!databaseReady()) return;
        server = std::make_unique<TestServer>(database->url());
        // The client is built on the running server, so the server has to exist first.
        client = std::make_unique<GameLoginClient>(*server);
    }

    // A refusal is still an answer: it arrives, carries no success and no server list, and holds
    // exactly one text. Comparing the whole list also catches a second message.
    static void expectRefused(const Outcome& outcome, const char* text) {
        EXPECT_TRUE(outcome.answered);
        EXPECT_FALSE(outcome.success);
        EXPECT_FALSE(outcome.listFinished);
        EXPECT_EQ(outcome.errors, Texts{text});
    }

    // Declared before the client, so it is destroyed after it and the client never outlives the
    // server it refers to.
    std::unique_ptr<TestServer> server;
    std::unique_ptr<GameLoginClient> client;
};

TEST_P(LoginRoleTest, ARegisteredAccountLogsOnWithItsPassword) {
    const Outcome registered = client->registerAccount("玩家一", "secret", 42, 2);
    EXPECT_TRUE(registered.success);
    EXPECT_TRUE(registered.listFinished);
    EXPECT_TRUE(registered.errors.empty());
    // Copied now because client->user is cleared before the second logon.
    const DWORD userId = client->user.dwUserID;
    EXPECT_NE(userId, 0u);
    EXPECT_EQ(client->user.dwUserNumber, userId + tw::server::AccountStore::kGameNumberBase);
    EXPECT_EQ(client->user.wFaceID, 42);
    EXPECT_STREQ(client->user.szName, "玩家一");

    // Clearing the user data makes sure that the id and face checked below come from the logon
    // answer and are not left over from the registration.
    client->user = GlobalUserData();
    const Outcome logon = client->login("玩家一", "secret");
    EXPECT_TRUE(logon.success);
    EXPECT_TRUE(logon.listFinished);
    EXPECT_TRUE(logon.errors.empty());
    EXPECT_EQ(client->user.dwUserID, userId);
    EXPECT_EQ(client->user.wFaceID, 42);

    const auto stored = tw::server::AccountStore(server->database()).findById(userId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->gender, 2);
    EXPECT_EQ(stored->gold, TestServer::defaults().login.startGold);
    // The clock has not been advanced, so the login time is still its starting value.
    EXPECT_EQ(stored->lastLoginAt, ManualClock::kWallStart);
    // Only an Argon2id hash is kept, never the digest the client sent.
    EXPECT_EQ(stored->passwordHash.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(stored->passwordHash.find(client->user.szPassword), std::string::npos);
}

TEST_P(LoginRoleTest, TheNameMatchesWithAsciiLettersInAnyCase) {
    ASSERT_TRUE(client->registerAccount("Wang Wei", "pw", 0, 1).success);
    EXPECT_TRUE(client->login("wang wei", "pw").success);
    // The answer carries the name as it was registered, not as it was typed at this logon.
    EXPECT_STREQ(client->user.szName, "Wang Wei");
}

// Different answers would tell a stranger which names are registered.
TEST_P(LoginRoleTest, AWrongPasswordAndAnUnknownNameGetTheSameAnswer) {
    ASSERT_TRUE(client->registerAccount("known", "right", 1, 1).success);
    expectRefused(client->login("known", "wrong"), LoginHandler::kWrongCredentials);
    expectRefused(client->login("nobody-here", "right"), LoginHandler::kWrongCredentials);
}

TEST_P(LoginRoleTest, ATakenNameIsRefusedAndTheAccountIsUntouched) {
    ASSERT_TRUE(client->registerAccount("Owner", "mine", 7, 1).success);
    const DWORD ownerId = client->user.dwUserID;
    // The name differs from the taken one in case alone, so the check for taken names has to
    // follow the same rule as the logon.
    expectRefused(client->registerAccount("owner", "theirs", 8, 2), LoginHandler::kNameTaken);
    // The refused registration must not have replaced the password; the checks below show the same
    // for the id and for the face, which stays 7 and does not become 8.
    expectRefused(client->login("Owner", "theirs"), LoginHandler::kWrongCredentials);
    ASSERT_TRUE(client->login("Owner", "mine").success);
    EXPECT_EQ(client->user.dwUserID, ownerId);
    EXPECT_EQ(client->user.wFaceID, 7);
}

TEST_P(LoginRoleTest, RegistrationsWithBadNamesFacesOrGendersAreRefused) {
    struct Case {
        std::string name;
        int face;
        int gender;
        const char* refusal;  // none: accepted
    };
    // The limits are tried from both sides: face 89 passes and 90 fails, genders 1 and 2 pass
    // while 0 and 3 fail. Control characters in a name are refused, including 0x7f.
    const std::vector<Case> cases = {
        {"", 0, 1, LoginHandler::kBadName},
        {"tab\there", 0, 1, LoginHandler::kBadName},
        {"bell\x07", 0, 1, LoginHandler::kBadName},
        {"del\x7f", 0, 1, LoginHandler::kBadName},
        {"face90", 90, 1, LoginHandler::kBadProfile},
        {"gender0", 0, 0, LoginHandler::kBadProfile},
        {"gender3", 0, 3, LoginHandler::kBadProfile},
        {"最长的名字有十个汉字吧", 89, 2, nullptr},  // 30 bytes of UTF-8
        {"face0", 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        const Outcome outcome = client->registerAccount(c.name, "pw", c.face, c.gender);
        // A null refusal marks a case that must be accepted.
        if (c.refusal == nullptr) {
            EXPECT_TRUE(outcome.success) << c.name;
        } else {
            EXPECT_EQ(outcome.errors, Texts{c.refusal}) << c.name;
            EXPECT_FALSE(outcome.success) << c.name;
        }
    }
    // This name is valid in itself and the face alone was refused, so finding it would mean the
    // account was stored before the profile was checked.
    EXPECT_FALSE(tw::server::AccountStore(server->database()).findByName("face90"));
}

TEST_P(LoginRoleTest, TheServerListHoldsTheRoomsWithARecentHeartbeat) {
    tw::server::RoomRegistry rooms(server->database());
    const std::int64_t now = server->clock.wallMillis();
    // Room 2 is entered before room 1, yet the list must come back ordered by id. A heartbeat
    // 14000 ms old still counts, while the one of room 3, at 15001 ms, is too old.
    rooms.heartbeat({2, "二号房间", "127.0.0.1", 7612, 302, 17, now - 14'000});
    rooms.heartbeat({1, "一号房间", "game.example.org", 7611, 302, 3, now});
    rooms.heartbeat({3, "过期房间", "127.0.0.1", 7613, 302, 9, now - 15'001});

    const Outcome outcome = client->registerAccount("lister", "pw", 0, 1);
    ASSERT_TRUE(outcome.listFinished);
    ASSERT_EQ(outcome.servers.size(), 2u);
    EXPECT_EQ(outcome.servers[0].id, 1);
    EXPECT_EQ(outcome.servers[0].name, "一号房间");
    EXPECT_EQ(outcome.servers[0].address, "game.example.org");
    EXPECT_EQ(outcome.servers[0].port, 7611);
    EXPECT_EQ(outcome.servers[0].kind, 302);
    EXPECT_EQ(outcome.servers[0].onlineCount, 3u);
    EXPECT_EQ(outcome.servers[1].id, 2);
    EXPECT_EQ(outcome.servers[1].name, "二号房间");
    EXPECT_EQ(outcome.servers[1].onlineCount, 17u);
}

TEST_P(LoginRoleTest, FailedLoginsBackOffAlikeForKnownAndUnknownNames) {
    ASSERT_TRUE(client->registerAccount("target", "right", 0, 1).success);
    // Three free failures; the fourth blocks the next attempt for the first delay (1 s).
    auto attempts = [&](const std::string& name) {
        Texts answers;
        for (int i = 0; i < 4; ++i) answers.push_back(client->login(name, "wrong").errors.at(0));
        answers.push_back(client->login(name, "right").errors.at(0));
        return answers;
    };
    // The fifth answer is a refusal even for the account whose password is right, so the block
    // holds whatever password is sent.
    const Texts expected = {LoginHandler::kWrongCredentials, LoginHandler::kWrongCredentials,
                            LoginHandler::kWrongCredentials, LoginHandler::kWrongCredentials,
                            LoginHandler::kTooFrequent};
    EXPECT_EQ(attempts("target"), expected);
    // The second name starts again with four plain refusals, so the failures of the first name do
    // not count against it.
    EXPECT_EQ(attempts("no-such-name"), expected);

    // The delay must be over after exactly 1000 ms, and the right password then works again.
    server->clock.advance(std::chrono::milliseconds(1000));
    EXPECT_TRUE(client->login("target", "right").success);
}

TEST_P(LoginRoleTest, ARestartKeepsTheAccounts) {
    ASSERT_TRUE(client->registerAccount("survivor", "pw", 5, 2).success);
    const DWORD userId = client->user.dwUserID;
    // The client object stays the same, so its next login has to reach the restarted server, which
    // must find the account in the database.
    server->restart();
    ASSERT_TRUE(client->login("survivor", "pw").success);
    EXPECT_EQ(client->user.dwUserID, userId);
    EXPECT_EQ(client->user.wFaceID, 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, LoginRoleTest, testing::ValuesIn(StorageBackendTest::kBackends),
                         StorageBackendTest::paramName);

}  // namespace
