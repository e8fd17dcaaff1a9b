/*
 * Runs a login role on a local port and drives it with raw sockets and with the game's own client
 * code, to pin down when a connection is answered, kept alive, refused or closed. The tests call
 * startServer first, then judge by packets read back, by whether the socket is still open and by
 * lines caught in LogCapture. Server timeouts run on a clock that the tests move by hand, sweeping
 * after each second, while waits for the network use real time. The free functions build packets,
 * good and bad, for the clients.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "Classes/net/SocketDataWrapper.h"
#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/PlazaMessages.h"
#include "Classes/wire/ByteOrder.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "server/core/ServerLog.h"
#include "server/login/GbkText.h"
#include "server/login/LoginHandler.h"
#include "tests/server/support/GameLoginClient.h"
#include "tests/server/support/RawClient.h"
#include "tests/server/support/TestDatabase.h"
#include "tests/server/support/TestServer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using tw::server::LoginHandler;

// The server's log lines while the test runs.
class LogCapture {
  public:
    LogCapture() {
        tw::server::ServerLog::setLevel(tw::server::LogLevel::Info);
        // The sink may be called from a server thread while a test counts, so both take the mutex.
        m_previous = tw::server::ServerLog::setSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    ~LogCapture() { tw::server::ServerLog::setSink(m_previous); }

    // Lines holding `text` but not `unless`.
    std::size_t count(const std::string& text, const std::string& unless = "\x01") {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t n = 0;
        for (const std::string& line : m_lines) {
            // Adds 1 for a match and 0 otherwise. The default `unless` is a control character not
            // expected in a log line, so by default nothing is left out.
            n += line.find(text) != std::string::npos && line.find(unless) == std::string::npos;
        }
        return n;
    }

  private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    tw::server::ServerLog::Sink m_previous;
};

// A bare 8-byte packet header with nothing encoded: the tag in byte 0, the size in bytes 2 and 3,
// zeros elsewhere. The size counts the header itself, so 7 is already too small.
Bytes header(std::uint8_t tag, std::uint16_t size) {
    Bytes bytes(8, 0);
    bytes[0] = tag;
    ByteOrder::store16(bytes.data() + 2, size);
    return bytes;
}

Bytes randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

Bytes concat(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// With a version other than the default the request is refused at once, which several tests use to
// get an answer without an account. `name` must fit its field together with the NUL, as strcpy
// does not check.
CMD_GP_UserLogin loginRequest(const char* name, DWORD version = PLATFORM_CLIENT_VERSION) {
    CMD_GP_UserLogin login{};
    login.dwClientVersion = version;
    std::strcpy(login.szAccount, name);
    std::strcpy(login.szPassword, "0123456789abcdef0123456789abcdef");
    login.cbClientType = PLATFORM_CLIENT_TYPE;
    return login;
}

template <class T>
Bytes bytesOf(const T& value) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
    return Bytes(first, first + sizeof(T));
}

// Takes the text out of a refusal: 4 bytes stand before it and a NUL after it. A payload of 11
// bytes gives 6 bytes of GBK, passed on as a field of 7 with the NUL. Text that cannot be
// converted comes back empty.
std::string refusalText(const RawClient::Packet& packet) {
    // Without this the range below would run backwards for a payload of 4 bytes or less.
    if (packet.Payload.size() <= 4) return {};
    const std::string gbk(packet.Payload.begin() + 4, packet.Payload.end() - 1);
    return tw::server::GbkText::fieldToUtf8(gbk.c_str(), gbk.size() + 1).value_or("");
}

// Counts the packets the game's packet layer dispatches.
class AnswerCounter : public ClientReponseDelegate {
  public:
    bool OnEventTCPSocketReadWithCommand(CMD_Command, void*, std::uint16_t) override {
        ++count;
        return true;
    }
    int count = 0;
};

class ConnectionTest : public testing::Test {
  protected:
    void startServer(tw::server::ServerConfig config = TestServer::defaults()) {
        config.logLevel = "info";
        server = std::make_unique<TestServer>(database.url(), config);
    }

    // Advances the server's clock one second at a time, sweeping after each.
    void passServerSeconds(int seconds) {
        // One long step would give the sweep a single chance to act; second by second, the link
        // packets due at 10, 20, 30 and 40 are each sent.
        for (int i = 0; i < seconds; ++i) {
            server->clock.advance(std::chrono::seconds(1));
            server->loginRole().sweepNow();
        }
    }

    // Members are destroyed in reverse order: the server goes before its database and before the
    // log sink is restored, so lines written while it shuts down are still caught.
    LogCapture log;
    TestDatabase database{TestDatabase::Backend::Sqlite};
    std::unique_ptr<TestServer> server;
};

TEST_F(ConnectionTest, BadInputClosesOnlyThatConnectionWhileOthersLogOn) {
    startServer();
    GameLoginClient game(*server);
    ASSERT_TRUE(game.registerAccount("steady", "pw", 1, 1).success);
    RawClient bystander(server->loginPort());
    ASSERT_TRUE(bystander.sendPacket(MDM_KEEPALIVE, SUB_KEEPALIVE));

    struct Case {
        const char* name;
        std::function<Bytes(RawClient&)> bytes;
    };
    const Case cases[] = {
        {"size below the header", [](RawClient&) { return header(0x66, 7); }},
        {"size above the limit", [](RawClient&) { return header(0x66, SOCKET_PACKET + 1); }},
        {"wrong tag", [](RawClient&) { return header(0x67, 8); }},
        {"garbage after a valid header",
         [](RawClient& raw) {
             return concat(raw.encode(MDM_KEEPALIVE, SUB_KEEPALIVE), randomBytes(64, 1));
         }},
        {"a changed byte",
         [](RawClient& raw) {
             Bytes packet =
                 raw.encode(MDM_GP_LOGON, SUB_GP_USER_LOGIN, bytesOf(loginRequest("steady")));
             // Byte 40 lies behind the 8-byte header, so the header still looks right and the
             // changed bit has to be noticed in the encoded body.
             packet[40] ^= 0x20;
             return packet;
         }},
        {"a login one byte short",
         [](RawClient& raw) {
             Bytes login = bytesOf(loginRequest("steady"));
             login.pop_back();
             return raw.encode(MDM_GP_LOGON, SUB_GP_USER_LOGIN, login);
         }},
        {"a main command the login role does not serve",
         [](RawClient& raw) { return raw.encode(7, 1); }},
        {"a 5 MB flood of garbage", [](RawClient&) { return randomBytes(5 << 20, 2); }},
        {"a 5 MB flood of valid packets",
         [](RawClient& raw) {
             Bytes flood;
             flood.reserve(5u << 20);
             while (flood.size() < (5u << 20)) {
                 const Bytes packet = raw.encode(MDM_KEEPALIVE, SUB_KEEPALIVE);
                 flood.insert(flood.end(), packet.begin(), packet.end());
             }
             return flood;
         }},
    };
    for (const Case& c : cases) {
        // The game client's own connections end "closed by the client"; the bad one is
        // closed by the server, and logged once.
        const auto closedByServer = [&] { return log.count("closed: ", "closed by the client"); };
        const std::size_t closedBefore = closedByServer();
        RawClient raw(server->loginPort());
        const Bytes bytes = c.bytes(raw);
        // The result is not checked, because the server may close the connection before a flood is
        // fully sent.
        raw.sendBytes(bytes.data(), bytes.size());
        EXPECT_TRUE(game.login("steady", "pw").success) << c.name;
        EXPECT_TRUE(raw.waitClosed()) << c.name;
        EXPECT_EQ(closedByServer() - closedBefore, 1u) << c.name;
    }
    EXPECT_TRUE(bystander.isOpenNow());
}

TEST_F(ConnectionTest, RequestsThatCannotBeServedGetTheirRefusal) {
    startServer();
    struct Case {
        const char* name;
        std::uint16_t sub;
        Bytes payload;
        const char* refusal;
    };
    CMD_GP_UserRegister unterminated{};
    unterminated.wFaceID = 1;
    unterminated.cbGender = 1;
    unterminated.dwClientVersion = PLATFORM_CLIENT_VERSION;
    std::memset(unterminated.szAccount, 'a', sizeof(unterminated.szAccount));
    std::strcpy(unterminated.szPassword, "0123456789abcdef0123456789abcdef");
    // badGbk and badDigest start as copies of `unterminated` and get a new name, so that each
    // request has a single fault.
    CMD_GP_UserRegister badGbk = unterminated;
    std::memset(badGbk.szAccount, 0, sizeof(badGbk.szAccount));
    // 0x81 opens a two-byte GBK character, but 0x20 cannot be its second byte.
    std::strcpy(badGbk.szAccount, "\x81\x20");
    CMD_GP_UserRegister badDigest = unterminated;
    std::memset(badDigest.szAccount, 0, sizeof(badDigest.szAccount));
    std::strcpy(badDigest.szAccount, "digest");
    std::strcpy(badDigest.szPassword, "0123456789ABCDEF0123456789ABCDEF");
    const Case cases[] = {
        {"another client version", SUB_GP_USER_LOGIN, bytesOf(loginRequest("someone", 0x00020001)),
         LoginHandler::kVersionRefused},
        {"a name without its NUL", SUB_GP_USER_REGISTER, bytesOf(unterminated),
         LoginHandler::kBadName},
        {"a name that is not GBK", SUB_GP_USER_REGISTER, bytesOf(badGbk), LoginHandler::kBadName},
        {"a digest in capitals", SUB_GP_USER_REGISTER, bytesOf(badDigest),
         LoginHandler::kBadProfile},
    };
    for (const Case& c : cases) {
        RawClient raw(server->loginPort());
        ASSERT_TRUE(raw.sendPacket(MDM_GP_LOGON, c.sub, c.payload)) << c.name;
        const auto answer = raw.readPacket();
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->Command.wMainCmdID, MDM_GP_LOGON) << c.name;
        EXPECT_EQ(answer->Command.wSubCmdID, SUB_GP_LOGON_ERROR) << c.name;
        EXPECT_EQ(refusalText(*answer), c.refusal) << c.name;
        EXPECT_TRUE(raw.isOpenNow()) << c.name;
    }
}

// Each open connection's traffic is listed under its client's port: the bytes the role read
// and handled, and the bytes it queued for the client, which are all the client receives.
TEST_F(ConnectionTest, TrafficCountsWhatEachConnectionMovedUnderItsClientsPort) {
    startServer();
    tw::server::RoleServer& role = server->loginRole();
    // Taken in the order they connect, so the silent one is in once the other is answered.
    RawClient silent(server->loginPort());
    RawClient asking(server->loginPort());
    // Encoded apart from sending so that its full size on the wire, header included, is known for
    // the check of bytesHandled.
    const Bytes request = asking.encode(MDM_GP_LOGON, SUB_GP_USER_LOGIN,
                                        bytesOf(loginRequest("traffic", 0x00020001)));
    ASSERT_TRUE(asking.sendBytes(request.data(), request.size()));
    ASSERT_TRUE(asking.readPacket());
    // Read on the role's own thread, so the counters are not read while that thread changes them.
    auto traffic = role.onThread([&] { return role.traffic(); });
    ASSERT_EQ(traffic.size(), 2u);
    if (traffic[0].peerPort != asking.localPort()) std::swap(traffic[0], traffic[1]);
    EXPECT_EQ(traffic[0].peerPort, asking.localPort());
    EXPECT_EQ(traffic[0].bytesHandled, request.size());
    // More than the first answer may be queued, so the client reads until it has all the bytes; a
    // failed read ends the loop and the next check reports the difference.
    while (asking.bytesReceived() < traffic[0].bytesQueued && asking.readPacket()) {
    }
    EXPECT_EQ(asking.bytesReceived(), traffic[0].bytesQueued);
    EXPECT_NE(traffic[0].id, traffic[1].id);
    EXPECT_EQ(traffic[1].peerPort, silent.localPort());
    EXPECT_EQ(traffic[1].bytesHandled, 0u);
    EXPECT_EQ(traffic[1].bytesQueued, 0u);
}

// Links are due after 10 quiet seconds and closing after 90. The first 40 seconds bring 4 link
// packets, 49 more make 89 with the connection still open, and one more reaches 90. The server's
// own link packets do not count as a sign of life from the client.
TEST_F(ConnectionTest, AQuietClientIsKeptAliveAndASilentOneClosedAfterNinetySeconds) {
    startServer();
    RawClient quiet(server->loginPort());
    // A request the server answers at once: from its answer on, the client is quiet.
    ASSERT_TRUE(quiet.sendPacket(MDM_GP_LOGON, SUB_GP_USER_LOGIN,
                                 bytesOf(loginRequest("quiet", 0x00020001))));
    ASSERT_TRUE(quiet.readPacket());
    passServerSeconds(40);
    std::size_t links = 0;
    while (links < 4) {
        const auto packet = quiet.readPacket();
        ASSERT_TRUE(packet);
        EXPECT_EQ(packet->Command.wMainCmdID, MDM_KEEPALIVE);
        ++links;
    }
    EXPECT_TRUE(quiet.readWaiting().empty());
    EXPECT_TRUE(quiet.isOpenNow());
    EXPECT_EQ(server->loginRole().connectionCount(), 1u);

    passServerSeconds(49);
    EXPECT_TRUE(quiet.isOpenNow());
    passServerSeconds(1);
    EXPECT_TRUE(quiet.waitClosed());
}

TEST_F(ConnectionTest, TheGameClientStaysConnectedThroughFortySecondsOfQuiet) {
    startServer();
    auto wrapper = tw::RefPtr<SocketDataWrapper>::adopt(
        new SocketDataWrapper("127.0.0.1", server->loginPort()));
    bool lost = false;
    tw::NotificationCenter::shared().addObserver(this, EVENT_SERVER_ERROR,
                                                 [&](tw::Ref*) { lost = true; });
    auto answers = tw::RefPtr<AnswerCounter>::adopt(new AnswerCounter);
    wrapper->setResponseDelegate(answers.get());
    wrapper->connect();
    CMD_GP_UserLogin request = loginRequest("quiet", 0x00020001);
    wrapper->SendData(MDM_GP_LOGON, SUB_GP_USER_LOGIN, &request, sizeof(request));
    // The server has read the request once its answer is in; from then on the client is quiet.
    const auto answered = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (answers->count == 0 && std::chrono::steady_clock::now() < answered) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        wrapper->RemoteRecvData();
    }
    ASSERT_EQ(answers->count, 1);
    for (int second = 1; second <= 40; ++second) {
        server->clock.advance(std::chrono::seconds(1));
        server->loginRole().sweepNow();
        // At 10, 20, 30 and 40 the server sends a link packet. The client's time moves through the
        // scheduler, so the packet is taken in before the ticks below; otherwise the outcome would
        // depend on how fast it arrived.
        if (second % 10 == 0) {
            // Take the link packet in as soon as it is there, without moving the client's time.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (wrapper->getNoDataCount() != 0 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                wrapper->RemoteRecvData();
            }
            EXPECT_EQ(wrapper->getNoDataCount(), 0) << "no link packet at " << second << " s";
        }
        // Ten ticks of 0.1 s keep the client's time level with the server's one second.
        for (int tick = 0; tick < 10; ++tick) tw::Scheduler::shared().update(0.1f);
    }
    EXPECT_TRUE(wrapper->isConnected());
    EXPECT_FALSE(lost);
    EXPECT_EQ(server->loginRole().connectionCount(), 1u);
    wrapper->disConnection();
    // Cleared before `answers` is destroyed, which happens before the wrapper goes, as locals are
    // destroyed in reverse order.
    wrapper->setResponseDelegate(nullptr);
    // The observer refers to the local `lost` and must be gone before the test returns.
    tw::NotificationCenter::shared().removeAllObservers(this);
}

TEST_F(ConnectionTest, ConnectionsBeyondTheLimitsAreRefusedAtOnce) {
    struct Case {
        const char* name;
        std::size_t total;
        std::size_t perAddress;
    };
    // With limits of 100 and 2, then 2 and 100, the third connection breaks exactly one of them,
    // so each limit is tested alone.
    for (const Case& c : {Case{"per address", 100, 2}, Case{"in all", 2, 100}}) {
        auto config = TestServer::defaults();
        config.limits.maxConnections = c.total;
        config.limits.maxConnectionsPerAddress = c.perAddress;
        startServer(config);
        const std::size_t refusedBefore = log.count("refused a connection from 127.0.0.1");
        RawClient first(server->loginPort());
        RawClient second(server->loginPort());
        ASSERT_TRUE(first.sendPacket(MDM_KEEPALIVE, SUB_KEEPALIVE));
        ASSERT_TRUE(second.sendPacket(MDM_KEEPALIVE, SUB_KEEPALIVE));
        RawClient third(server->loginPort());
        EXPECT_TRUE(third.waitClosed()) << c.name;
        EXPECT_TRUE(first.isOpenNow()) << c.name;
        EXPECT_TRUE(second.isOpenNow()) << c.name;
        EXPECT_EQ(log.count("refused a connection from 127.0.0.1") - refusedBefore, 1u) << c.name;
        // Ends the old server first; otherwise startServer would build the new one while the old
        // still exists.
        server.reset();
    }
}

}  // namespace
