#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Scheduler.h"
#include "server/storage/AccountStore.h"
#include "server/storage/PostgresConnection.h"
#include "tests/server/room/GameRoomClient.h"
#include "tests/server/support/ChildProcess.h"
#include "tests/server/support/GameLoginClient.h"
#include "tests/server/support/ScratchFolder.h"
#include "tests/server/support/SteadyPort.h"
#include "tests/server/support/StorageBackendTest.h"
#include "tests/server/support/TestServer.h"

// The room as its own process, killed with SIGKILL again and again while the game's own room
// clients play at its tables: at random moments from outside, and from inside at the moment
// its end-of-hand transaction is about to commit. Each time a new process takes the room
// over on the same database and the clients come back. In the end every hand that started
// has finished exactly once, the gold is what the stored hands paid, and no client was ever
// shown a running hand that forgot a discard it had seen.

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The room's clocks and the clients' run this many times faster than real time, so that a
// few seconds hold a hand of the computer players' thinking times.
constexpr double kClockRate = 20.0;
constexpr int kPlayers = 6;
constexpr int kTables = 2;
// Every this-many-th room process dies inside its first end-of-hand transaction.
constexpr int kHandEndCrashEvery = 4;
// The advisory lock key of room 1.
constexpr std::int64_t kRoomLockKey = 760200001;

int killCount() {
    const char* text = std::getenv("TW_ROOM_KILLS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 6;
}

bool accepts(std::uint16_t port) {
    asio::io_context context;
    asio::ip::tcp::socket socket(context);
    asio::error_code error;
    socket.connect({asio::ip::make_address("127.0.0.1"), port}, error);
    return !error;
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RoomKillTest : public StorageBackendTest {
  protected:
    void SetUp() override {
        StorageBackendTest::SetUp();
        if (!databaseReady()) return;
        login = std::make_unique<TestServer>(database->url());
        GameLoginClient client(*login);
        // Every room process of the test comes back on this port, where the clients look.
        roomPort = portOutsideTheEphemeralRange();
        for (int i = 0; i < kPlayers; ++i) {
            const auto outcome =
                client.registerAccount("坚持" + std::to_string(i), "pw" + std::to_string(i), i, 1);
            ASSERT_TRUE(outcome.success);
            clients.push_back(std::make_unique<GameRoomClient>(client.user.dwUserID,
                                                               client.user.szPassword, "127.0.0.1",
                                                               roomPort, static_cast<BYTE>(i % 3)));
            clients.back()->setHandsWanted(1000000);
        }
    }

    void TearDown() override {
        clients.clear();
        if (room) room->signal(SIGKILL);
    }

    std::unique_ptr<ChildProcess> roomProcess(std::chrono::milliseconds takeoverWait,
                                              const std::string& logName = "room.log") {
        const std::string rate = std::to_string(kClockRate);
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{
                TW_SERVER_PROGRAM, "--database", database->url(), "--login", "", "--registration",
                "", "--room", "127.0.0.1:" + std::to_string(roomPort), "--room-id", "1",
                "--room-tables", std::to_string(kTables), "--clock-rate", rate,
                "--room-takeover-wait", std::to_string(takeoverWait.count() / 1000.0),
                "--log-level", "info"},
            folder / logName);
    }

    void startRoom(bool bCrashAtHandEnd) {
        room = roomProcess(30s);
        if (bCrashAtHandEnd) room->setEnvironment("TW_CRASH_POINT", "hand-end");
        ASSERT_TRUE(room->start());
        ++nRoomProcesses;
    }

    // Moves the clients' clock with real time, at the room's rate, and brings back every
    // client that lost its room connection (as the game does, a moment later).
    void pump(Clock::duration span) {
        const auto end = Clock::now() + span;
        auto last = Clock::now();
        while (Clock::now() < end) {
            std::this_thread::sleep_for(5ms);
            const auto now = Clock::now();
            tw::Scheduler::shared().update(
                static_cast<float>(std::chrono::duration<double>(now - last).count() * kClockRate));
            last = now;
            if (!bClientsIn || now - lastReconnect < 300ms) continue;
            lastReconnect = now;
            for (auto& pClient : clients) {
                if (!pClient->isConnected()) pClient->reconnect();
            }
        }
    }

    template <class Done>
    bool pumpUntil(Done done, Clock::duration limit) {
        const auto end = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() >= end) return false;
            pump(50ms);
        }
        return true;
    }

    std::int64_t count(const std::string& sql) {
        return login->database().transaction([&](tw::server::SqlConnection& connection) {
            return connection.execute(sql, {}).front().integer(0);
        });
    }

    std::int64_t paidTo(DWORD dwUserID) {
        return login->database().transaction([&](tw::server::SqlConnection& connection) {
            return connection
                .execute(
                    "SELECT COALESCE(SUM(CASE WHEN user0 = $1 THEN score0 WHEN user1 = $1 THEN "
                    "score1 WHEN user2 = $1 THEN score2 ELSE 0 END), 0) FROM hands",
                    {std::int64_t{dwUserID}})
                .front()
                .integer(0);
        });
    }

    ScratchFolder folder;
    std::unique_ptr<TestServer> login;
    std::vector<std::unique_ptr<GameRoomClient>> clients;
    std::unique_ptr<ChildProcess> room;
    std::uint16_t roomPort = 0;
    int nRoomProcesses = 0;
    bool bClientsIn = false;
    Clock::time_point lastReconnect;
};

}  // namespace

TEST_P(RoomKillTest, EveryHandFinishesExactlyOnceThroughRepeatedKills) {
    const auto started = Clock::now();
    std::mt19937 random(GetParam() == TestDatabase::Backend::Sqlite ? 17 : 29);
    startRoom(false);
    ASSERT_TRUE(pumpUntil([&] { return accepts(roomPort); }, 60s));

    // A second process for the same room waits for the first, then says it cannot have it.
    auto second = roomProcess(1s, "second.log");
    ASSERT_TRUE(second->start());
    EXPECT_EQ(second->wait(60s), 1);
    const std::string refusal = fileText(folder / "second.log");
    EXPECT_NE(refusal.find("another process runs this room; waiting"), std::string::npos);
    EXPECT_NE(refusal.find("room 1 is run by another process"), std::string::npos);

    for (auto& pClient : clients) pClient->connect();
    bClientsIn = true;
    const int nKills = killCount();
    int nHandEndKills = 0;
    for (int nKill = 0; nKill < nKills; ++nKill) {
        SCOPED_TRACE(nKill);
        const bool bAtHandEnd = nKill % kHandEndCrashEvery == kHandEndCrashEvery - 1;
        if (bAtHandEnd) {
            // This process was started to die in its first settlement.
            ASSERT_TRUE(pumpUntil([&] { return !room->running() || room->wait(0ms); }, 300s));
            ++nHandEndKills;
        } else {
            pump(std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 4000)(random)));
            room->signal(SIGKILL);
            ASSERT_TRUE(room->wait(60s));
        }
        startRoom((nKill + 1) % kHandEndCrashEvery == kHandEndCrashEvery - 1);
        ASSERT_TRUE(pumpUntil([&] { return accepts(roomPort); }, 60s));
    }

    // No more hands: the running ones play out.
    for (auto& pClient : clients) pClient->setHandsWanted(pClient->handEnds() + 1);
    ASSERT_TRUE(pumpUntil(
        [&] { return count("SELECT COUNT(*) FROM journal_hands WHERE finished_at IS NULL") == 0; },
        300s));
    pump(3s);
    EXPECT_EQ(count("SELECT COUNT(*) FROM journal_hands WHERE finished_at IS NULL"), 0);
    room->signal(SIGTERM);
    EXPECT_EQ(room->wait(60s), 0);

    const std::int64_t nHands = count("SELECT COUNT(*) FROM journal_hands");
    // Each process that died in a settlement left a hand that was then finished.
    EXPECT_GE(nHands, std::max(1, nHandEndKills));
    EXPECT_EQ(count("SELECT COUNT(*) FROM hands"), nHands);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT journal_id) FROM hands"), nHands);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hands WHERE score0 + score1 + score2 <> 0"), 0);
    tw::server::AccountStore accounts(login->database());
    std::int64_t goldTotal = 0;
    for (auto& pClient : clients) {
        SCOPED_TRACE(pClient->user.dwUserID);
        const auto account = accounts.findById(pClient->user.dwUserID);
        ASSERT_TRUE(account);
        EXPECT_EQ(account->gold,
                  TestServer::defaults().login.startGold + paidTo(pClient->user.dwUserID));
        goldTotal += account->gold;
        for (const std::string& mismatch : pClient->sceneMismatches()) ADD_FAILURE() << mismatch;
        EXPECT_TRUE(pClient->logonErrors().empty());
    }
    EXPECT_EQ(goldTotal, kPlayers * TestServer::defaults().login.startGold);
    const std::string log = fileText(folder / "room.log");
    // Every process resumed what it found, stored every hand and never refused a step.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" error ") != std::string::npos ||
            line.find("precondition failed") != std::string::npos) {
            ADD_FAILURE() << line;
        }
    }
    std::size_t nResumes = 0;
    for (auto at = log.find("open hands from the journal"); at != std::string::npos;
         at = log.find("open hands from the journal", at + 1)) {
        ++nResumes;
    }
    EXPECT_GT(nResumes, 0u);
    std::printf(
        "room kill test: %d kills (%d inside the end of a hand), %d room processes, "
        "%lld hands, %zu restarts with open hands, %.1f s\n",
        nKills, nHandEndKills, nRoomProcesses, static_cast<long long>(nHands), nResumes,
        std::chrono::duration<double>(Clock::now() - started).count());
}

// When the connection holding the room's PostgreSQL lock is cut (a database restart, a lost
// network), another process may take the room: this one says so and exits non-zero, so that
// its service manager starts it again to wait for the room.
TEST_P(RoomKillTest, ARoomThatLosesItsLockStops) {
    if (GetParam() != TestDatabase::Backend::Postgres) {
        GTEST_SKIP() << "a lock file stays held while its process runs";
    }
    room = roomProcess(30s);
    ASSERT_TRUE(room->start());
    ASSERT_TRUE(pumpUntil([&] { return accepts(roomPort); }, 60s));
    tw::server::PostgresConnection admin(database->url());
    const auto cut = admin.execute(
        "SELECT pg_terminate_backend(pid) FROM pg_locks WHERE locktype = 'advisory' AND "
        "objid = $1 AND granted",
        {std::int64_t{kRoomLockKey}});
    ASSERT_EQ(cut.size(), 1u);
    ASSERT_EQ(cut.front().text(0), "t");
    EXPECT_EQ(room->wait(60s), 3);
    EXPECT_NE(fileText(folder / "room.log").find("lost its lock"), std::string::npos);
    EXPECT_FALSE(accepts(roomPort));
}

INSTANTIATE_TEST_SUITE_P(Backends, RoomKillTest, testing::ValuesIn(StorageBackendTest::kBackends),
                         StorageBackendTest::paramName);
