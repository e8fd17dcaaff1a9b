// Two rooms, each run by a tilewright-server process of its own, and a login process, all on
// one PostgreSQL database started by the test, as an operator spreads rooms over machines.
// Three tilewright-bot players play in each room. Every process migrates the fresh database
// at the same moment; each room is owned by exactly one process (a further process for either
// room waits for it, then gives up); both rooms journal and store their hands side by side;
// and when one room's process is killed in the middle of a hand while the other room also
// has a hand open, the process that takes the room over resumes its own room's hand and never
// the other's. In the end every journaled hand of each room finished once, with that room's
// players, and the gold only moved between players.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/config/ServerConfig.h"
#include "server/storage/Database.h"
#include "tests/server/support/ChildProcess.h"
#include "tests/server/support/LoggedPorts.h"
#include "tests/server/support/ScratchFolder.h"
#include "tests/server/support/SteadyPort.h"
#include "tests/server/support/TestDatabase.h"

namespace {

using namespace std::chrono_literals;

// Only a hung program gets near these.
constexpr auto kGuard = 60s;
constexpr auto kPlayGuard = 600s;
constexpr int kRooms = 2;
constexpr int kBotsPerRoom = 3;
// Hands each bot plays; the kill lands in one of them.
constexpr int kHands = 3;
constexpr int kKillAttempts = kHands - 1;

const char* const kRoomNames[kRooms] = {"新手房", "高手房"};
// The rooms' clocks run this much faster than real time, so that the chairs the room plays
// for after the kill (the bots come back on auto-play) move on within moments; the silence
// that closes a connection is stretched alike, since the bots keep real time.
constexpr const char* kRoomClockRate = "8";
constexpr const char* kRoomSilence = "720";
const char* const kBotNames[kRooms] = {"alpha", "beta"};

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RoomsOnOneDatabaseTest : public testing::Test {
  protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(TestDatabase::Backend::Postgres);
        if (!database->missing()) return;
        if (database->maySkip()) GTEST_SKIP() << *database->missing();
        FAIL() << *database->missing();
    }

    std::unique_ptr<ChildProcess> server(const std::vector<std::string>& roles,
                                         const std::string& logName) {
        std::vector<std::string> arguments = {
            TW_SERVER_PROGRAM, "--database", database->url(), "--registration", "",
            "--log-level",     "info"};
        arguments.insert(arguments.end(), roles.begin(), roles.end());
        return std::make_unique<ChildProcess>(arguments, folder / logName);
    }

    // The process of room `nRoom` (1 or 2) on `port` (0: any).
    std::unique_ptr<ChildProcess> roomServer(int nRoom, std::uint16_t port,
                                             const std::string& logName,
                                             const std::string& takeoverWait = "30") {
        return server({"--login", "", "--room", "127.0.0.1:" + std::to_string(port), "--room-id",
                       std::to_string(nRoom), "--room-name", kRoomNames[nRoom - 1], "--room-tables",
                       "1", "--room-takeover-wait", takeoverWait, "--clock-rate", kRoomClockRate,
                       "--close-silent-after", kRoomSilence},
                      logName);
    }

    std::int64_t count(const std::string& sql) {
        return db().transaction([&](tw::server::SqlConnection& connection) {
            return connection.execute(sql, {}).front().integer(0);
        });
    }

    std::int64_t openHands(int nRoom) {
        return count("SELECT COUNT(*) FROM journal_hands WHERE finished_at IS NULL AND room_id = " +
                     std::to_string(nRoom));
    }

    // Commands journaled in the open hands of room `nRoom`.
    std::int64_t openCommands(int nRoom) {
        return count(
            "SELECT COUNT(*) FROM journal_commands c JOIN journal_hands h ON c.hand_id = "
            "h.hand_id WHERE h.finished_at IS NULL AND h.room_id = " +
            std::to_string(nRoom));
    }

    tw::server::Database& db() {
        if (!m_database) m_database = tw::server::Database::open(database->url());
        return *m_database;
    }

    template <class Done>
    static bool waitFor(Done done, std::chrono::seconds limit) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= giveUp) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    ScratchFolder folder;
    std::unique_ptr<TestDatabase> database;

  private:
    std::unique_ptr<tw::server::Database> m_database;
};

}  // namespace

TEST_F(RoomsOnOneDatabaseTest, EachRoomIsOwnedByOneProcessAndTakenOverWithItsOwnHandsAlone) {
    // Room 1 comes back on its port after the kill, where its players look for it again.
    const std::uint16_t room1Port = portOutsideTheEphemeralRange();
    auto login = server({"--login", "127.0.0.1:0", "--room", ""}, "login.log");
    std::unique_ptr<ChildProcess> rooms[kRooms] = {roomServer(1, room1Port, "room1.log"),
                                                   roomServer(2, 0, "room2.log")};
    ASSERT_TRUE(login->start());
    for (auto& room : rooms) ASSERT_TRUE(room->start());
    const auto loginPort = waitForLoggedPorts(*login, folder / "login.log", {"login"});
    ASSERT_TRUE(loginPort) << fileText(folder / "login.log");
    for (int nRoom = 1; nRoom <= kRooms; ++nRoom) {
        const std::string log = "room" + std::to_string(nRoom) + ".log";
        ASSERT_TRUE(
            waitForLoggedPorts(*rooms[nRoom - 1], folder / log, {"room " + std::to_string(nRoom)}))
            << fileText(folder / log);
    }

    // A further process for either room waits for the one that runs it, then gives up.
    for (int nRoom = 1; nRoom <= kRooms; ++nRoom) {
        SCOPED_TRACE(nRoom);
        const std::string log = "intruder" + std::to_string(nRoom) + ".log";
        auto intruder = roomServer(nRoom, 0, log, "0.5");
        ASSERT_TRUE(intruder->start());
        EXPECT_EQ(intruder->wait(kGuard), 1);
        EXPECT_NE(fileText(folder / log)
                      .find("room " + std::to_string(nRoom) + " is run by another process"),
                  std::string::npos)
            << fileText(folder / log);
    }

    std::unique_ptr<ChildProcess> bots[kRooms];
    for (int i = 0; i < kRooms; ++i) {
        const std::string name = std::string("bots") + kBotNames[i];
        bots[i] = std::make_unique<ChildProcess>(
            std::vector<std::string>{
                TW_BOT_PROGRAM, "--login", "127.0.0.1:" + std::to_string(loginPort->front()),
                "--count", std::to_string(kBotsPerRoom), "--hands", std::to_string(kHands),
                "--pace", "10", "--seconds", "900", "--room", kRoomNames[i], "--name", kBotNames[i],
                "--settings", (folder / name).string()},
            folder / (name + ".log"));
        ASSERT_TRUE(bots[i]->start());
    }

    // Room 1's process dies while both rooms have a hand open; the next one resumes room 1's
    // hand, the only one it may take. A hand that ends just before the kill leaves nothing to
    // resume, and the kill is tried again in a later hand.
    bool bResumedAmidAnotherRoomsHand = false;
    for (int nAttempt = 0; nAttempt < kKillAttempts && !bResumedAmidAnotherRoomsHand; ++nAttempt) {
        SCOPED_TRACE(nAttempt);
        ASSERT_TRUE(waitFor([&] { return openCommands(1) >= 6 && openHands(2) > 0; }, kPlayGuard))
            << fileText(folder / "botsalpha.log") << fileText(folder / "botsbeta.log");
        rooms[0]->signal(SIGKILL);
        ASSERT_TRUE(rooms[0]->wait(kGuard));
        const std::int64_t nOpen = openHands(1);
        const bool bOtherOpen = openHands(2) > 0;
        const std::string log = "room1-" + std::to_string(nAttempt) + ".log";
        rooms[0] = roomServer(1, room1Port, log);
        ASSERT_TRUE(rooms[0]->start());
        ASSERT_TRUE(waitForLoggedPorts(*rooms[0], folder / log, {"room 1"}))
            << fileText(folder / log);
        if (nOpen == 0) continue;
        const std::string resumed = "room 1: resumed " + std::to_string(nOpen) + " of " +
                                    std::to_string(nOpen) + " open hands from the journal";
        EXPECT_NE(fileText(folder / log).find(resumed), std::string::npos)
            << fileText(folder / log);
        bResumedAmidAnotherRoomsHand = bOtherOpen;
    }
    EXPECT_TRUE(bResumedAmidAnotherRoomsHand)
        << "no kill found a hand of room 1 open beside one of room 2";

    for (int i = 0; i < kRooms; ++i) {
        SCOPED_TRACE(kBotNames[i]);
        const std::string log = std::string("bots") + kBotNames[i] + ".log";
        EXPECT_EQ(bots[i]->wait(kPlayGuard), 0) << fileText(folder / log);
    }
    for (auto& room : rooms) {
        room->signal(SIGTERM);
        EXPECT_EQ(room->wait(kGuard), 0);
    }
    login->signal(SIGTERM);
    EXPECT_EQ(login->wait(kGuard), 0);

    // Both rooms played their hands, and every hand they journaled finished exactly once.
    for (int nRoom = 1; nRoom <= kRooms; ++nRoom) {
        SCOPED_TRACE(nRoom);
        EXPECT_GE(
            count("SELECT COUNT(*) FROM journal_hands WHERE room_id = " + std::to_string(nRoom)),
            kHands);
        EXPECT_EQ(openHands(nRoom), 0);
    }
    const std::int64_t nHands = count("SELECT COUNT(*) FROM journal_hands");
    EXPECT_EQ(count("SELECT COUNT(*) FROM hands"), nHands);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hands h JOIN journal_hands j ON h.journal_id = "
                    "j.hand_id WHERE h.room_id = j.room_id AND h.table_id = j.table_id"),
              nHands)
        << "a stored hand closed a journaled hand of another room or table";
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT hand_id FROM journal_commands GROUP BY hand_id "
                    "HAVING COUNT(*) <> MAX(seq) + 1) gaps"),
              0)
        << "a hand's commands have gaps or clashes";
    // Each room's hands were played by its own bots alone.
    const std::string playedElsewhere =
        "SELECT COUNT(*) FROM journal_hands j JOIN accounts a ON a.user_id IN (j.user0, j.user1, "
        "j.user2) WHERE a.name NOT LIKE CASE j.room_id WHEN 1 THEN '" +
        std::string(kBotNames[0]) + "%' ELSE '" + kBotNames[1] + "%' END";
    EXPECT_EQ(count(playedElsewhere), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM accounts"), kRooms * kBotsPerRoom);
    EXPECT_EQ(count("SELECT SUM(gold) FROM accounts"),
              kRooms * kBotsPerRoom * tw::server::ServerConfig{}.login.startGold);
}
