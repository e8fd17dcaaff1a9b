/*
 * Starts the server program as a child process and judges it from outside, by its exit status, its
 * output, its answers on the login port and the rows it leaves in the database. Long runs go
 * through ServerProgram, which is started, asked over TCP and stopped by a signal; runs that end
 * by themselves use ChildProcess::run. Every test has its own scratch folder, and runs that share
 * a database there can see what earlier ones stored.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/PlazaMessages.h"
#include "server/storage/Database.h"
#include "server/storage/OperatorMessages.h"
#include "tests/server/support/ChildProcess.h"
#include "tests/server/support/LoggedPorts.h"
#include "tests/server/support/RawClient.h"
#include "tests/server/support/ScratchFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Only a hung program gets near this.
constexpr auto kGuard = std::chrono::seconds(60);

// Gives an empty string when the file cannot be opened, for example when the program has not
// written a log.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real program on a scratch database, its login role on a free loopback port, which it
// reports in its log.
class ServerProgram {
  public:
    // The log is named after the run, but the database file is the same for every program in this
    // folder, so a later run finds the accounts of an earlier one. Port 0 lets the system pick a
    // free port.
    ServerProgram(const ScratchFolder& folder, const std::string& name)
        : m_log(folder / (name + ".log")),
          m_child({TW_SERVER_PROGRAM, "--login", "127.0.0.1:0", "--registration", "", "--room", "",
                   "--database", (folder / "server.sqlite3").string()},
                  m_log) {}

    // The login port once the program listens; 0 when it ended or never said so.
    int start() {
        if (!m_child.start()) return 0;
        // Waiting for the logged port also means that a caller does not connect before the program
        // listens.
        const auto ports = waitForLoggedPorts(m_child, m_log, {"login"});
        return ports ? ports->front() : 0;
    }
    // Gives the exit status as an optional, so a missing status also fails a comparison with 0.
    std::optional<int> stop(int signal) {
        m_child.signal(signal);
        return m_child.wait(kGuard);
    }
    std::string log() const { return readFile(m_log); }

  private:
    // Must stay declared before m_child, whose initializer already uses the path; members are
    // built in the order of declaration.
    std::filesystem::path m_log;
    ChildProcess m_child;
};

// Copies the value as it lies in memory, including padding and the unused ends of character
// arrays. It suits plain structs without pointers, and the callers zero them first with {}.
template <class T>
Bytes bytesOf(const T& value) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
    return Bytes(first, first + sizeof(T));
}

// Sends one logon request and returns the sub command of the answer (0 for none).
std::uint16_t ask(int port, std::uint16_t sub, const Bytes& payload) {
    // Every request opens its own connection. A failed send and a missing answer both give 0, so
    // the checks for a success code fail in either case.
    RawClient client(static_cast<std::uint16_t>(port));
    if (!client.sendPacket(MDM_GP_LOGON, sub, payload)) return 0;
    const auto answer = client.readPacket();
    return answer ? answer->Command.wSubCmdID : 0;
}

TEST(ServerProcessTest, ItStopsCleanlyOnASignalAndKeepsItsAccountsForTheNextStart) {
    ScratchFolder folder;
    CMD_GP_UserRegister registration{};
    registration.wFaceID = 3;
    registration.cbGender = 1;
    registration.dwClientVersion = PLATFORM_CLIENT_VERSION;
    std::strcpy(registration.szAccount, "process");
    // The 32 hexadecimal characters are also the text that must not turn up in the log later.
    std::strcpy(registration.szPassword, "0123456789abcdef0123456789abcdef");
    CMD_GP_UserLogin login{};
    login.dwClientVersion = PLATFORM_CLIENT_VERSION;
    std::strcpy(login.szAccount, "process");
    std::strcpy(login.szPassword, registration.szPassword);

    // The first run registers the account, logs on and is ended by SIGTERM. The second starts on
    // the same database and just logs on, which works only if the account survived the stop; it is
    // then ended by SIGINT.
    for (int signal : {SIGTERM, SIGINT}) {
        ServerProgram program(folder, "run" + std::to_string(signal));
        const int port = program.start();
        ASSERT_NE(port, 0) << program.log();
        if (signal == SIGTERM) {
            EXPECT_EQ(ask(port, SUB_GP_USER_REGISTER, bytesOf(registration)), SUB_GP_LOGON_SUCCESS);
        }
        EXPECT_EQ(ask(port, SUB_GP_USER_LOGIN, bytesOf(login)), SUB_GP_LOGON_SUCCESS);
        // Status 0 means the program handled the signal and ended by itself. The log is read after
        // that, so it includes the lines written while stopping.
        EXPECT_EQ(program.stop(signal), 0) << program.log();
        const std::string log = program.log();
        EXPECT_NE(log.find("server: stopped"), std::string::npos) << log;
        EXPECT_NE(log.find("server: database closed"), std::string::npos) << log;
        EXPECT_EQ(log.find(registration.szPassword), std::string::npos) << log;
        EXPECT_EQ(log.find("$argon2id$"), std::string::npos) << log;
    }
}

TEST(ServerProcessTest, FlagsAndStartFailuresGiveTheirExitStatus) {
    ScratchFolder folder;
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    // Status 0 stands for done, 1 for a failure while starting or exporting, and 2 for flags that
    // are refused. No folder can be created below /proc, so a database there cannot be opened
    // whatever rights the test has.
    const Case cases[] = {
        {{"--help"}, 0, "--database"},
        {{"--version"}, 0, "tilewright-server "},
        {{"--no-such-flag"}, 2, "tilewright-server: "},
        {{"--login", "127.0.0.1:0", "--registration", "", "--database", "/proc/forbidden/x.db"},
         1,
         "cannot start"},
        // The hand export of a fresh database has no line; one it cannot open is an error.
        {{"export-hands", "--database", (folder / "fresh.sqlite3").string()}, 0, ""},
        {{"export-hands", "--database", "/proc/forbidden/x.db"}, 1, "cannot export the hands"},
        {{"export-hands", "--no-such-flag"}, 2, "tilewright-server: "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {TW_SERVER_PROGRAM};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto output = folder / "output.log";
        // All cases write to the same file, so removing it first keeps the text of one case from
        // satisfying the next.
        std::filesystem::remove(output);
        EXPECT_EQ(ChildProcess::run(arguments, output), c.status) << c.arguments[0];
        EXPECT_NE(readFile(output).find(c.says), std::string::npos) << readFile(output);
        // Searching for a text cannot show that nothing was printed, so the export that succeeds
        // has its whole output compared.
        if (c.arguments[0] == "export-hands" && c.status == 0) {
            EXPECT_EQ(readFile(output), "");
        }
    }
}

// --send-message leaves the operator's message in the database for the rooms and ends
// without serving; a message the client could not show is refused before anything is stored.
TEST(ServerProcessTest, SendMessageLeavesTheMessageForTheRoomsAndEnds) {
    ScratchFolder folder;
    const std::string database = (folder / "server.sqlite3").string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    // The refused cases sit right at the limits: 1024 bytes is one more than allowed, and room
    // 65536 is one more than 16 bits can hold. The cases share one database, so the two accepted
    // messages are numbered 1 and 2.
    const Case cases[] = {
        {{"--send-message", "今晚十点停服维护", "--message-type", "0x0003"},
         0,
         "message 1 left for every room"},
        {{"--send-message", "新手房请注意", "--message-room", "7"}, 0, "message 2 left for room 7"},
        {{"--send-message", ""}, 2, "the text is empty"},
        {{"--send-message", std::string(1024, 'x')}, 2, "longer than 1023 bytes"},
        {{"--send-message", "hi", "--message-type", "0x0004"}, 2, "--message-type"},
        {{"--send-message", "hi", "--message-type", "0"}, 2, "--message-type"},
        {{"--send-message", "hi", "--message-room", "65536"}, 2, "--message-room"},
        {{"--message-type", "1"}, 2, "go with --send-message"},
    };
    for (const Case& c : cases) {
        // The database flag comes first in every run, so the refused cases also point at the
        // database that is checked at the end.
        std::vector<std::string> arguments = {TW_SERVER_PROGRAM, "--database", database};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto output = folder / "output.log";
        std::filesystem::remove(output);
        EXPECT_EQ(ChildProcess::run(arguments, output), c.status) << c.arguments[0];
        EXPECT_NE(readFile(output).find(c.says), std::string::npos) << readFile(output);
    }
    const auto db = tw::server::Database::open(database);
    // Room 7 gets the message for every room as well as its own. Exactly two rows also show that
    // no refused case left a message this room would see.
    const auto stored = tw::server::OperatorMessages(*db).after(7, 0);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].text, "今晚十点停服维护");
    EXPECT_EQ(stored[0].type, 0x0003);
    // Room 0 is how a message for every room is stored.
    EXPECT_EQ(stored[0].roomId, 0);
    EXPECT_EQ(stored[1].text, "新手房请注意");
    // The second message was sent without --message-type, so this is the default type.
    EXPECT_EQ(stored[1].type, 0x0001);
    EXPECT_EQ(stored[1].roomId, 7);
    // Room 8 sees the message for every room but not the one meant for room 7.
    EXPECT_EQ(tw::server::OperatorMessages(*db).after(8, 0).size(), 1u);
}

}  // namespace
