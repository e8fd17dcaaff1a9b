/*
 * Checks how the server's settings are read, from defaults through the file to the command line,
 * and how mistakes are reported. Several tests go through parse(), whose result carries either a
 * configuration to run with or a request to exit with a message and a code; others call
 * ConfigFile::loadText, Setting::all and HostPort::parse directly. Where --config is to load a
 * file, the test first writes it into a ScratchFolder. Flags override file values, and with a list
 * of rooms they act on the first room.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "server/config/CommandLine.h"
#include "server/config/ConfigFile.h"
#include "server/config/HostPort.h"
#include "server/config/Setting.h"
#include "tests/server/support/ScratchFolder.h"

namespace {

using tw::server::CommandLine;
using tw::server::ConfigFile;
using tw::server::HostPort;
using tw::server::ServerConfig;
using tw::server::Setting;

using namespace std::chrono_literals;

CommandLine::Result parse(std::vector<std::string> arguments) {
    return CommandLine::parse(arguments, "9.8.7");
}

TEST(ServerConfigTest, WithoutSettingsItServesTheGameOnThisMachine) {
    // The default database lies below XDG_DATA_HOME, so pointing that at a scratch folder fixes
    // the expected path and keeps the test off the user's own data.
    ScratchFolder data;
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    const CommandLine::Result result = parse({});
    ASSERT_FALSE(result.exit);
    EXPECT_EQ(result.config.loginListen, "127.0.0.1:7601");
    EXPECT_EQ(result.config.registrationListen, "127.0.0.1:7680");
    EXPECT_EQ(result.config.databaseUrl(), (data / "tilewright/server.sqlite3").string());
    EXPECT_EQ(result.config.limits.linkAfter, 10s);
    EXPECT_EQ(result.config.limits.closeSilentAfter, 90s);
    EXPECT_EQ(result.config.login.roomStaleAfter, 15s);
    // One room: the beginners' room on this machine, stakes of one, open to all, with piao.
    const auto rooms = result.config.rooms();
    EXPECT_EQ(rooms.size(), 1u);
    for (const auto& room : rooms) {
        EXPECT_EQ(room.name, "新手房");
        EXPECT_EQ(room.listen, "127.0.0.1:7602");
        EXPECT_EQ(room.table.lCellScore, 1);
        EXPECT_EQ(room.minGold, 0);
        EXPECT_TRUE(room.table.bPiaoEnabled);
        EXPECT_EQ(room.holdTime, 5min);
    }
    ::unsetenv("XDG_DATA_HOME");
}

TEST(ServerConfigTest, TheFileSetsEveryKeyAndFlagsWinOverIt) {
    ScratchFolder folder;
    const auto file = folder / "server.toml";
    std::ofstream(file) << R"(
[server]
log_level = "debug"
workers = 3
[database]
url = "postgresql://db.example/tw"
sync = "full"
[login]
listen = "0.0.0.0:9601"
start_gold = 500
room_stale_after = 20
failures_before_backoff = 5
address_failures_before_backoff = 50
backoff_first = 0.5
backoff_max = 60
[registration]
listen = ""
[limits]
connections = 300
connections_per_address = 4
packets_per_second = 20
queued_bytes = 100000
link_after = 5
close_silent_after = 45.5
)";
    const CommandLine::Result result =
        parse({"--config", file.string(), "--start-gold", "750", "--login", "[::1]:7001"});
    ASSERT_FALSE(result.exit) << result.message;
    const ServerConfig& c = result.config;
    EXPECT_EQ(c.logLevel, "debug");
    EXPECT_EQ(c.workers, 3u);
    EXPECT_EQ(c.database, "postgresql://db.example/tw");
    EXPECT_EQ(c.databaseSync, tw::server::SyncMode::Full);
    EXPECT_EQ(c.loginListen, "[::1]:7001");
    EXPECT_EQ(c.login.startGold, 750);
    EXPECT_EQ(c.login.roomStaleAfter, 20s);
    EXPECT_EQ(c.login.throttle.freeFailuresPerAccount, 5u);
    EXPECT_EQ(c.login.throttle.freeFailuresPerAddress, 50u);
    // Times are given in seconds and may have a fraction: 0.5 becomes 500 ms, as 45.5 becomes
    // 45500 ms below.
    EXPECT_EQ(c.login.throttle.firstDelay, 500ms);
    EXPECT_EQ(c.login.throttle.maxDelay, 60s);
    EXPECT_EQ(c.registrationListen, "");
    EXPECT_EQ(c.limits.maxConnections, 300u);
    EXPECT_EQ(c.limits.maxConnectionsPerAddress, 4u);
    EXPECT_EQ(c.limits.maxPacketsPerSecond, 20u);
    EXPECT_EQ(c.limits.maxQueuedBytes, 100000u);
    EXPECT_EQ(c.limits.linkAfter, 5s);
    EXPECT_EQ(c.limits.closeSilentAfter, 45500ms);
}

TEST(ServerConfigTest, BadSettingsAreRefusedNamingTheKey) {
    struct Case {
        const char* toml;
        // Text the error must contain: the key with its section, the bare key when it stands
        // outside a section, or the line when the text does not parse.
        const char* named;
    };
    // These cover misspelled keys, wrong types, numbers out of range, an address without a port
    // and words outside a fixed choice. Port 65536 is one more than 16 bits can hold.
    const Case cases[] = {
        {"[login]\nlisen = \"127.0.0.1:1\"", "login.lisen"},
        {"[limits]\nconnections = \"many\"", "limits.connections"},
        {"[limits]\nconnections = 0", "limits.connections"},
        {"[limits]\nlink_after = -1", "limits.link_after"},
        {"[login]\nlisten = \"localhost\"", "login.listen"},
        {"[login]\nlisten = \"127.0.0.1:65536\"", "login.listen"},
        {"[server]\nlog_level = \"loud\"", "server.log_level"},
        {"[database]\nsync = \"sometimes\"", "database.sync"},
        {"[server]\nclock_rate = 0.5", "server.clock_rate"},
        {"[room]\ntakeover_wait = 0", "room.takeover_wait"},
        {"log_level = \"info\"", "log_level"},
        {"[server\n", "line 1"},
    };
    for (const Case& c : cases) {
        ServerConfig config;
        const auto error = ConfigFile::loadText(c.toml, config);
        ASSERT_TRUE(error) << c.toml;
        EXPECT_NE(error->find(c.named), std::string::npos) << *error;
    }
}

TEST(ServerConfigTest, TheCommandLineAnswersHelpVersionAndMistakes) {
    const auto help = parse({"--help"});
    EXPECT_TRUE(help.exit);
    EXPECT_EQ(help.exitCode, 0);
    for (const Setting& setting : Setting::all()) {
        EXPECT_NE(help.message.find(setting.flag), std::string::npos) << setting.flag;
    }
    const auto version = parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.message, "tilewright-server 9.8.7\n");

    // An unknown flag, a value that is not a number, a file that does not exist and a word outside
    // the choice all give exit code 2, unlike the 0 of help and version.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--no-such-flag"},
                                                {"--max-connections", "lots"},
                                                {"--config", "/nonexistent/server.toml"},
                                                {"--log-level", "loud"}}) {
        const auto result = parse(bad);
        EXPECT_TRUE(result.exit) << bad[0];
        EXPECT_EQ(result.exitCode, 2) << bad[0];
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(result.message.rfind("tilewright-server: ", 0), 0u) << result.message;
        // The first line break must also be the last character, so the message is one line: with
        // 21 characters it has to be at index 20.
        EXPECT_EQ(result.message.find('\n'), result.message.size() - 1) << result.message;
    }
}

TEST(ServerConfigTest, EverySettingHasItsOwnKeyAndFlagAndIsDocumented) {
    // Needs TW_SOURCE_DIR to be a string literal, as it is joined to the path at compile time. If
    // the file cannot be opened, the text stays empty and the checks against it fail.
    std::ifstream readme(TW_SOURCE_DIR "/README.md");
    std::stringstream text;
    text << readme.rdbuf();
    std::set<std::string> keys;
    std::set<std::string> flags;
    for (const Setting& setting : Setting::all()) {
        const std::string key = std::string(setting.section) + "." + setting.key;
        EXPECT_TRUE(keys.insert(key).second) << key;
        EXPECT_TRUE(flags.insert(setting.flag).second) << setting.flag;
        EXPECT_NE(text.str().find("`" + key + "`"), std::string::npos) << key << " in README";
        // No closing backquote is asked for after a flag, so the README may put an argument behind
        // it inside the quotes.
        EXPECT_NE(text.str().find(std::string("`") + setting.flag), std::string::npos)
            << setting.flag << " in README";
    }
}

// An array of [[room]] tables serves several rooms; the flags still set the first one.
TEST(ServerConfigTest, ARoomListGivesSeveralRoomsEachFromTheDefaults) {
    ScratchFolder folder;
    const auto file = folder / "server.toml";
    std::ofstream(file) << R"(
[[room]]
id = 1
listen = "127.0.0.1:7602"
cell_score = 5
[[room]]
id = 2
name = "高手房"
listen = "127.0.0.1:7603"
min_gold = 1000
)";
    // --room-tables reaches room 1 alone: it gets 7 tables and room 2 keeps the default.
    const CommandLine::Result result = parse({"--config", file.string(), "--room-tables", "7"});
    ASSERT_FALSE(result.exit) << result.message;
    const auto rooms = result.config.rooms();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].id, 1);
    EXPECT_EQ(rooms[0].table.lCellScore, 5);
    EXPECT_EQ(rooms[0].tableCount, 7u);
    EXPECT_EQ(rooms[1].id, 2);
    EXPECT_EQ(rooms[1].name, "高手房");
    EXPECT_EQ(rooms[1].listen, "127.0.0.1:7603");
    EXPECT_EQ(rooms[1].minGold, 1000);
    // Compared with fresh RoomSettings, since room 2 starts from the defaults and not from room 1,
    // whose cell score is 5.
    EXPECT_EQ(rooms[1].table.lCellScore, tw::server::RoomSettings{}.table.lCellScore);
    EXPECT_EQ(rooms[1].tableCount, tw::server::RoomSettings{}.tableCount);
}

TEST(ServerConfigTest, RoomsThatClashOrAreBrokenAreRefused) {
    struct Case {
        const char* toml;
        const char* says;
    };
    // In the first case the second room has no id and still clashes, as the default id is 1; in
    // the second both rooms fall back to port 7602. For a mistake inside one room the message
    // names the room as well as the key.
    const Case cases[] = {
        {"[[room]]\nid = 1\nlisten = \"127.0.0.1:0\"\n[[room]]\nlisten = \"127.0.0.1:0\"",
         "room id 1 is given to two rooms"},
        {"[[room]]\nid = 1\n[[room]]\nid = 2", "port 7602 is given to two rooms"},
        {"[[room]]\nid = 1\n[[room]]\nid = 2\nlisten = \"127.0.0.1:7603\"\npiao = \"yes\"",
         "room 2: room.piao"},
        {"[[room]]\nid = 1\n[[room]]\nid = 2\nlisten = \"127.0.0.1:7603\"\ntabels = 3",
         "room 2: unknown setting room.tabels"},
        {"room = [1, 2]", "[[room]] entry must be a table"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const auto file = folder / "server.toml";
        std::ofstream(file) << c.toml;
        const auto result = parse({"--config", file.string()});
        EXPECT_TRUE(result.exit) << c.toml;
        EXPECT_EQ(result.exitCode, 2) << c.toml;
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    }
    // A room turned off by the flags clashes with nothing.
    ScratchFolder folder;
    const auto file = folder / "server.toml";
    std::ofstream(file) << "[[room]]\nid = 1\n[[room]]\nid = 1\nlisten = \"127.0.0.1:7603\"";
    // The flags turn off the first entry, so its id 1 is free for the second and one room is left.
    const auto result = parse({"--config", file.string(), "--room", ""});
    ASSERT_FALSE(result.exit) << result.message;
    EXPECT_EQ(result.config.rooms().size(), 1u);
}

TEST(HostPortTest, ListeningAddressesAreHostAndPort) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        std::uint16_t port;
    };
    // An IPv6 address needs brackets, because the colons in ::1:7602 do not tell where the port
    // begins; the brackets are not part of the host. Port 0 is accepted, 70000 is beyond 16 bits,
    // and a sign or a trailing letter is refused.
    const Case cases[] = {
        {"127.0.0.1:7601", true, "127.0.0.1", 7601},
        {"0.0.0.0:0", true, "0.0.0.0", 0},
        {"[::1]:7602", true, "::1", 7602},
        {"::1:7602", false, "", 0},
        {"127.0.0.1", false, "", 0},
        {":7601", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1:70000", false, "", 0},
        {"127.0.0.1:-1", false, "", 0},
        {"127.0.0.1:76x", false, "", 0},
    };
    for (const Case& c : cases) {
        const auto parsed = HostPort::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->host, c.host);
        EXPECT_EQ(parsed->port, c.port);
    }
}

}  // namespace
