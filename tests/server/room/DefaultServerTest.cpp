// The real program as an operator first starts it: no arguments, only a data folder of its
// own. Its login role, device registration and its one room "新手房" are on their fixed
// loopback ports (7601, 7680, 7602), so ctest runs this in a network namespace of its own
// when the system allows one (see own-loopback.sh) and never beside another test of the
// fixed ports. Three tilewright-bot players register, sit down together and play a whole
// hand; the store then holds the hand and the three accounts' results.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>

#include "server/storage/Database.h"
#include "tests/server/support/ChildProcess.h"
#include "tests/server/support/ScratchFolder.h"

namespace {

// Only a hung program gets near these.
constexpr auto kStartGuard = std::chrono::seconds(60);
constexpr auto kStopGuard = std::chrono::seconds(60);

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits until the program's log says `line`; false when it ended or never said it.
bool waitForLine(ChildProcess& child, const std::filesystem::path& log, const std::string& line) {
    const auto giveUp = std::chrono::steady_clock::now() + kStartGuard;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (readFile(log).find(line) != std::string::npos) return true;
        if (child.wait(std::chrono::milliseconds(5))) return false;
    }
    return false;
}

}  // namespace

TEST(DefaultServerTest, WithNoArgumentsItServesAWholeHandToThreeBots) {
    ScratchFolder folder;
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    const auto serverLog = folder / "server.log";
    ChildProcess server({TW_SERVER_PROGRAM}, serverLog);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(waitForLine(server, serverLog, "room 1: listening on port 7602"))
        << "the server did not come up on its default ports (taken by another program?):\n"
        << readFile(serverLog);

    const auto botLog = folder / "bots.log";
    const int botStatus = ChildProcess::run(
        {TW_BOT_PROGRAM, "--login", "127.0.0.1", "--count", "3", "--hands", "1", "--pace", "10",
         "--seconds", "900", "--settings", (folder / "bots").string()},
        botLog);
    EXPECT_EQ(botStatus, 0) << readFile(botLog);
    server.signal(SIGTERM);
    ASSERT_EQ(server.wait(kStopGuard), 0) << readFile(serverLog);

    const auto database =
        tw::server::Database::open((folder / "data/tilewright/server.sqlite3").string());
    const auto rows = database->transaction([](tw::server::SqlConnection& sql) {
        return sql.execute(
            "SELECT (SELECT COUNT(*) FROM hands), COUNT(*), SUM(gold), SUM(experience), "
            "SUM(wins + losses + draws), SUM(flees) FROM accounts",
            {});
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer(0), 1) << "hands stored";
    EXPECT_EQ(rows[0].integer(1), 3) << "accounts";
    EXPECT_EQ(rows[0].integer(2), 3 * 2000) << "a hand moves gold between the players only";
    EXPECT_EQ(rows[0].integer(3), 3) << "experience";
    EXPECT_EQ(rows[0].integer(4), 3) << "results counted";
    EXPECT_EQ(rows[0].integer(5), 0) << "flees";
}
