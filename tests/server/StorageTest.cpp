#include <gtest/gtest.h>

#include <stdexcept>

#include "server/storage/AccountStore.h"
#include "server/storage/Database.h"
#include "server/storage/DeviceRegistry.h"
#include "server/storage/Migrations.h"
#include "server/storage/RoomRegistry.h"
#include "server/storage/StorageError.h"
#include "tests/server/support/StorageBackendTest.h"

namespace {

using tw::server::Account;
using tw::server::AccountStore;
using tw::server::Database;
using tw::server::DeviceFacts;
using tw::server::DeviceRegistry;
using tw::server::NewAccount;
using tw::server::RoomEntry;
using tw::server::RoomRegistry;
using tw::server::SqlConnection;
using tw::server::StorageError;

NewAccount newAccount(const std::string& name, const std::string& hash = "$argon2id$stand-in") {
    NewAccount account;
    account.name = name;
    account.passwordHash = hash;
    account.face = 17;
    account.gender = 2;
    account.gold = 2000;
    account.createdAt = 1'700'000'000'000;
    return account;
}

// The same storage behaviour on both backends.
class StorageTest : public StorageBackendTest {
  protected:
    void SetUp() override {
        StorageBackendTest::SetUp();
        if (!databaseReady()) return;
        db = Database::open(database->url());
    }

    std::unique_ptr<Database> db;
};

TEST_P(StorageTest, OpeningMigratesOnceAndKeepsTheData) {
    EXPECT_EQ(db->schemaVersion(), tw::server::Migrations::latestVersion());
    ASSERT_TRUE(AccountStore(*db).create(newAccount("kept")));
    db.reset();
    db = Database::open(database->url());
    EXPECT_EQ(db->schemaVersion(), tw::server::Migrations::latestVersion());
    EXPECT_TRUE(AccountStore(*db).findByName("kept"));
}

TEST_P(StorageTest, ADatabaseNewerThanTheProgramIsRefused) {
    db->transaction([](SqlConnection& sql) {
        sql.execute("INSERT INTO schema_version (version) VALUES ($1)", {std::int64_t{999}});
    });
    db.reset();
    EXPECT_THROW(Database::open(database->url()), StorageError);
}

TEST_P(StorageTest, CreatedAccountsGetAnIdAGameNumberAndTheirFields) {
    AccountStore accounts(*db);
    const auto first = accounts.create(newAccount("玩家一", "hash-1"));
    const auto second = accounts.create(newAccount("second"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->userId, 0u);
    EXPECT_GT(second->userId, first->userId);
    EXPECT_EQ(first->gameNumber, first->userId + AccountStore::kGameNumberBase);
    EXPECT_EQ(first->name, "玩家一");
    EXPECT_EQ(first->passwordHash, "hash-1");
    EXPECT_EQ(first->face, 17);
    EXPECT_EQ(first->gender, 2);
    EXPECT_EQ(first->gold, 2000);
    EXPECT_EQ(first->wins + first->losses + first->draws + first->flees + first->experience, 0);
    EXPECT_EQ(first->createdAt, 1'700'000'000'000);
    EXPECT_FALSE(first->lastLoginAt.has_value());

    const auto byId = accounts.findById(first->userId);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->name, "玩家一");
    EXPECT_FALSE(accounts.findById(second->userId + 100));
}

TEST_P(StorageTest, NamesCompareAsBytesWithAsciiLettersFolded) {
    AccountStore accounts(*db);
    ASSERT_TRUE(accounts.create(newAccount("Wang Wei")));
    ASSERT_TRUE(accounts.create(newAccount("É")));
    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"Wang Wei", true}, {"wANG wEI", true}, {"WANG WEI", true},   {"Wang  Wei", false},
        {"É", true},        {"é", false},       {"Wang Wei ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accounts.findByName(c.name).has_value(), c.found) << c.name;
}

TEST_P(StorageTest, ATakenNameIsRefusedAndTheAccountStaysAsItWas) {
    AccountStore accounts(*db);
    const auto original = accounts.create(newAccount("Owner", "original-hash"));
    ASSERT_TRUE(original);
    for (const char* name : {"Owner", "owner", "OWNER"}) {
        NewAccount intruder = newAccount(name, "intruder-hash");
        intruder.face = 3;
        EXPECT_FALSE(accounts.create(intruder)) << name;
    }
    const auto after = accounts.findByName("owner");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->userId, original->userId);
    EXPECT_EQ(after->name, "Owner");
    EXPECT_EQ(after->passwordHash, "original-hash");
    EXPECT_EQ(after->face, 17);
    // The refused insert left the store usable.
    EXPECT_TRUE(accounts.create(newAccount("next")));
}

TEST_P(StorageTest, OutsideTextIsStoredAsAValueNeverAsSql) {
    AccountStore accounts(*db);
    const std::string hostile = "x'); DROP TABLE accounts; --";
    ASSERT_TRUE(accounts.create(newAccount(hostile)));
    ASSERT_TRUE(accounts.create(newAccount("a%_\\\"")));
    EXPECT_EQ(accounts.findByName(hostile)->name, hostile);
    EXPECT_FALSE(accounts.findByName("a%"));
    EXPECT_TRUE(accounts.findByName("A%_\\\""));
}

TEST_P(StorageTest, ALoginIsStamped) {
    AccountStore accounts(*db);
    const auto account = accounts.create(newAccount("stamped"));
    ASSERT_TRUE(account);
    accounts.recordLogin(account->userId, 1'800'000'000'123);
    EXPECT_EQ(accounts.findByName("stamped")->lastLoginAt, 1'800'000'000'123);
}

TEST_P(StorageTest, AFailedTransactionLeavesNothingBehind) {
    EXPECT_THROW(db->transaction([](SqlConnection& sql) {
        sql.execute(
            "INSERT INTO accounts (name, name_key, password_hash, face, gender, gold, "
            "created_at) VALUES ($1, $1, $2, 0, 1, 0, 0)",
            {std::string("half"), std::string("h")});
        throw std::runtime_error("fault in the middle of a change");
    }),
                 std::runtime_error);
    EXPECT_FALSE(AccountStore(*db).findByName("half"));
    EXPECT_TRUE(AccountStore(*db).create(newAccount("whole")));
}

TEST_P(StorageTest, TheRoomListHoldsRoomsWithARecentHeartbeat) {
    RoomRegistry rooms(*db);
    rooms.heartbeat({2, "二号房", "10.0.0.2", 7702, 302, 5, 10'000});
    rooms.heartbeat({1, "一号房", "127.0.0.1", 7602, 302, 1, 20'000});
    rooms.heartbeat({3, "stale", "127.0.0.1", 7603, 302, 9, 4'999});
    // A later heartbeat replaces the entry.
    rooms.heartbeat({2, "二号房", "10.0.0.2", 7702, 302, 12, 21'000});

    const auto fresh = rooms.listFresh(5'000);
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh[0].id, 1);
    EXPECT_EQ(fresh[0].name, "一号房");
    EXPECT_EQ(fresh[0].port, 7602);
    EXPECT_EQ(fresh[1].id, 2);
    EXPECT_EQ(fresh[1].onlineCount, 12u);
    EXPECT_EQ(fresh[1].lastHeartbeatAt, 21'000);
    EXPECT_EQ(fresh[1].kind, 302);

    rooms.remove(1);
    ASSERT_EQ(rooms.listFresh(0).size(), 2u);
    EXPECT_EQ(rooms.listFresh(0)[0].id, 2);
}

TEST_P(StorageTest, EachInstallIsKeptOnceWithItsFirstAndLastVisit) {
    DeviceRegistry devices(*db);
    DeviceFacts facts{"0123abcd", "Android", "Linux 6.1", 102, "1.0.0.0"};
    devices.record(facts, 1'000);
    facts.platformVersion = "Linux 6.2";
    devices.record(facts, 5'000);
    devices.record({"other", "Android", "Linux 6.1", 102, "1.0.0.0"}, 6'000);

    EXPECT_EQ(devices.count(), 2);
    const auto record = devices.find("0123abcd");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->facts.platformVersion, "Linux 6.2");
    EXPECT_EQ(record->facts.game, 102);
    EXPECT_EQ(record->firstSeenAt, 1'000);
    EXPECT_EQ(record->lastSeenAt, 5'000);
    EXPECT_EQ(record->requestCount, 2);
    EXPECT_FALSE(devices.find("0123ABCD"));
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, testing::ValuesIn(StorageBackendTest::kBackends),
                         StorageBackendTest::paramName);

TEST(DatabaseUrlTest, PasswordsAreLeftOutOfTheLoggedAddress) {
    struct Case {
        const char* url;
        const char* logged;
    };
    const Case cases[] = {
        {"postgresql://tw:s3cret@db.example:5432/tw", "postgresql://tw:***@db.example:5432/tw"},
        {"postgresql://db.example/tw?password=s3cret&sslmode=require",
         "postgresql://db.example/tw?password=***&sslmode=require"},
        {"host=db password='s 3' dbname=tw", "host=db password=*** dbname=tw"},
        {"/var/lib/tilewright/server.sqlite3", "/var/lib/tilewright/server.sqlite3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Database::redactedUrl(c.url), c.logged) << c.url;
}

TEST(DatabaseUrlTest, AnSqliteFileIsCreatedWithItsFolderForTheOwnerAlone) {
    ScratchFolder folder;
    const auto file = folder / "deep/er/server.sqlite3";
    ASSERT_TRUE(Database::open("sqlite:" + file.string()));
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto perms = std::filesystem::status(file).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

}  // namespace
