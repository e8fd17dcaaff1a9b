/*
 * Tests the login-server client in two ways: over a loopback connection, and by handing payloads
 * straight to its response handler. In the connected tests the fixture points the host setting at
 * the loopback server, builds a request and sends its packet, then plays the server's answers
 * while runUntil turns the pump. Results are read from the posted notifications, from the account
 * record the request works on and from the stored settings. The host setting must be written
 * before the request is built, because building it opens the connection. Text is GBK on the wire
 * and UTF-8 in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/net/TextObject.h"
#include "Classes/platform/MD5.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/PlazaClientReponse.h"
#include "Classes/platform/PlazaClientRequest.h"
#include "Classes/platform/TextConversion.h"
#include "engine/core/Precondition.h"
#include "engine/storage/UserDefault.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/WireBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kTypedName = "玩家一";
const std::string kServerName = "服务器名";

std::string gbk(const std::string& utf8) { return UTF8ToGBK(utf8.c_str()); }

// Built from a range, the string keeps NUL bytes. The range is not checked here, so the tests
// assert the payload size first.
std::string bytesAt(const Bytes& bytes, std::size_t offset, std::size_t length) {
    return std::string(bytes.begin() + offset, bytes.begin() + offset + length);
}

// User id at 0, user number at 4, face at 8, an attribute byte at 10 and the name from 44 on. The
// handler needs at least 76 bytes; `size` lets a test go to either side of that.
WireBytes logonSuccess(std::size_t size = 76) {
    WireBytes bytes(size);
    bytes.u32(0, 777).u32(4, 5).u16(8, 3).u8(10, 1).text(44, gbk(kServerName));
    return bytes;
}

// One 180-byte room record: id at 4, port at 8, address at 16, online count at 144, name at 148.
// The count is ten times the id, so room 3 must come back with 30.
WireBytes serverEntry(std::uint16_t id, const std::string& name, std::uint16_t port = 7700) {
    WireBytes bytes(180);
    bytes.u16(2, 302).u16(4, id).u16(8, port).text(16, "127.0.0.1").u32(144, id * 10u);
    return bytes.text(148, gbk(name));
}

Bytes concat(std::vector<WireBytes> parts) {
    Bytes all;
    for (const WireBytes& part : parts) {
        all.insert(all.end(), part.bytes().begin(), part.bytes().end());
    }
    return all;
}

class PlazaClientTest : public testing::Test {
  protected:
    void SetUp() override {
        tw::UserDefault::shared().setStringForKey(PlazaClientRequest::kLoginHostKey,
                                                  "127.0.0.1:" + std::to_string(server.port()));
        // szPassword holds the MD5 digest, not the typed password, and the packets are expected to
        // carry it unchanged.
        std::strcpy(account.user.szName, kTypedName.c_str());
        std::strcpy(account.user.szPassword, MD5Encode("secret").c_str());
        account.user.wFaceID = 4;
        account.user.cbGender = 2;
    }

    // Building the request opens the connection or reports the failure, so the settings and the
    // recorder must be ready by then.
    void connect() {
        request = tw::RefPtr<PlazaClientRequest>::adopt(new PlazaClientRequest(&account));
    }

    void login() {
        connect();
        request->sendUserLoginPacker();
        ASSERT_TRUE(runUntil(server, [&] { return server.packets().size() == 1; }));
    }

    // Members are destroyed in reverse order: the request goes first, while the account it points
    // to, the server and the recorder still exist.
    tw::testing::LogCapture log;
    tw::testing::ScopedSettingsFile settings;
    TestAccount account;
    LoopbackServer server;
    NotificationRecorder recorder{{EVENT_SERVER_SUCCESS, EVENT_SERVER_ERROR, EVENT_LIST_FINISH}};
    tw::RefPtr<PlazaClientRequest> request;
};

TEST_F(PlazaClientTest, LoginRequestCarriesTheAccountInGbkAndTheDigest) {
    login();
    const auto& packet = server.packets()[0];
    EXPECT_EQ(packet.Command.wMainCmdID, 1);
    EXPECT_EQ(packet.Command.wSubCmdID, 1);
    ASSERT_EQ(packet.Payload.size(), 104u);
    const Bytes& p = packet.Payload;
    // The length is passed because the literal contains NULs, at which a plain C string would end.
    EXPECT_EQ(bytesAt(p, 0, 4), std::string("\x01\x00\x01\x00", 4));
    EXPECT_EQ(bytesAt(p, 4, 33), std::string(33, '\0'));
    // Hides the fixture's `account` for the rest of the test. The three characters take six GBK
    // bytes, so 26 zeros must fill the 32-byte field.
    const std::string account = gbk(kTypedName);
    EXPECT_EQ(bytesAt(p, 37, 32), account + std::string(32 - account.size(), '\0'));
    EXPECT_EQ(bytesAt(p, 69, 33), MD5Encode("secret") + '\0');
    EXPECT_EQ(p[102], 0x66);
    EXPECT_EQ(p[103], 0);
}

TEST_F(PlazaClientTest, RegistrationRequestCarriesFaceGenderAccountAndDigest) {
    connect();
    request->sendUserRegisterPacker();
    ASSERT_TRUE(runUntil(server, [&] { return server.packets().size() == 1; }));
    const auto& packet = server.packets()[0];
    EXPECT_EQ(packet.Command.wMainCmdID, 1);
    EXPECT_EQ(packet.Command.wSubCmdID, 3);
    ASSERT_EQ(packet.Payload.size(), 180u);
    const Bytes& p = packet.Payload;
    EXPECT_EQ(p[0] | p[1] << 8, 4);
    EXPECT_EQ(p[2], 2);
    EXPECT_EQ(p[3], 0);
    EXPECT_EQ(bytesAt(p, 4, 4), std::string("\x01\x00\x01\x00", 4));
    EXPECT_EQ(bytesAt(p, 8, 65), std::string(65, '\0'));
    EXPECT_EQ(bytesAt(p, 73, gbk(kTypedName).size()), gbk(kTypedName));
    EXPECT_EQ(bytesAt(p, 105, 33), MD5Encode("secret") + '\0');
    EXPECT_EQ(bytesAt(p, 138, 38), std::string(38, '\0'));
    EXPECT_EQ(p[176], 0x66);
    EXPECT_EQ(bytesAt(p, 177, 3), std::string(3, '\0'));
}

TEST_F(PlazaClientTest, SuccessfulLoginUpdatesTheRecordAndEndsWithTheServerList) {
    account.rememberPassword = true;
    account.autoLogin = true;
    login();
    // A longer success is accepted; a later entry with a known id replaces it in place.
    ASSERT_TRUE(server.send(1, 100, logonSuccess(90).bytes()));
    // Ids 1 and 2 come first, then 1 again and 3. The list must end as 1, 2, 3, with room 1 at its
    // old place but under the new name and port 7711.
    ASSERT_TRUE(server.send(2, 103, concat({serverEntry(1, "一号"), serverEntry(2, "二号")})));
    ASSERT_TRUE(
        server.send(2, 103, concat({serverEntry(1, "新一号", 7711), serverEntry(3, "三号")})));
    ASSERT_TRUE(server.send(2, 104));
    ASSERT_TRUE(runUntil(server, [&] { return server.clientClosed(); }));

    EXPECT_EQ(recorder.names(),
              (std::vector<std::string>{EVENT_SERVER_SUCCESS, EVENT_LIST_FINISH}));
    EXPECT_EQ(recorder.posts[0].object.get(), nullptr);
    auto* list = recorder.last<GameServerList>(EVENT_LIST_FINISH);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(list->at(0)->wServerID, 1);
    EXPECT_STREQ(list->at(0)->szServerName, "新一号");
    EXPECT_EQ(list->at(0)->wServerPort, 7711);
    EXPECT_EQ(list->at(1)->wServerID, 2);
    EXPECT_EQ(list->at(2)->wServerID, 3);
    EXPECT_EQ(list->at(2)->dwOnLineCount, 30u);

    EXPECT_EQ(account.user.dwUserID, 777u);
    EXPECT_EQ(account.user.dwUserNumber, 5u);
    EXPECT_EQ(account.user.wFaceID, 3);
    EXPECT_EQ(account.user.cbUserAttr, 1);
    EXPECT_EQ(std::string(account.user.szName), kServerName);
    EXPECT_EQ(account.user.wTableID, 0xFFFF);
    EXPECT_EQ(account.user.wChairID, 0xFFFF);

    tw::UserDefault& stored = tw::UserDefault::shared();
    // The stored name is the typed one, although szName now holds the server's. It therefore has
    // to be taken before szName is overwritten.
    EXPECT_EQ(stored.getStringForKey("username"), kTypedName);
    EXPECT_EQ(stored.getStringForKey("password"), MD5Encode("secret"));
    EXPECT_TRUE(stored.getBoolForKey("isForgetPass"));
    EXPECT_TRUE(stored.getBoolForKey("isAutoLogin"));

    // The normal end of the conversation is not reported as a loss.
    runFor(server, 40.0);
    // Forty virtual seconds exceed the 30 s of silence after which a server counts as lost, so a
    // timer left running would have posted by now.
    EXPECT_EQ(recorder.count(EVENT_SERVER_ERROR), 0u);
    // An empty log would pass the next check without proving anything.
    EXPECT_FALSE(log.lines().empty());
    EXPECT_FALSE(log.contains(MD5Encode("secret")));
}

TEST_F(PlazaClientTest, RefusalClosesTheConnectionAndReportsOnlyAText) {
    struct Case {
        const char* name;
        Bytes payload;
        std::vector<std::string> errors;
    };
    const std::string refusal = gbk("账号或密码错误");
    Bytes withText = WireBytes(4).u32(0, 3).bytes();
    withText.insert(withText.end(), refusal.begin(), refusal.end());
    withText.push_back(0);
    // Without a NUL the last byte is taken as the end of the text.
    Bytes unterminated = WireBytes(4).bytes();
    unterminated.insert(unterminated.end(), {'b', 'a', 'd', '!'});
    const std::vector<Case> cases = {
        {"text", withText, {"账号或密码错误"}},
        {"no text", WireBytes(4).u32(0, 3).bytes(), {}},
        {"text without NUL", unterminated, {"bad"}},
    };
    // login() builds a new request for each case, but the recorder is shared and has to be
    // emptied.
    for (const Case& c : cases) {
        recorder.posts.clear();
        login();
        ASSERT_TRUE(server.send(1, 101, c.payload));
        EXPECT_TRUE(runUntil(server, [&] { return server.clientClosed(); })) << c.name;
        // Time runs on after the close, so that a late second report would still be caught.
        runFor(server, 4.0);
        std::vector<std::string> errors;
        for (const auto& post : recorder.posts) {
            ASSERT_EQ(post.name, EVENT_SERVER_ERROR) << c.name;
            errors.push_back(dynamic_cast<TextObject*>(post.object.get())->getText());
        }
        EXPECT_EQ(errors, c.errors) << c.name;
        request.reset();
    }
}

TEST_F(PlazaClientTest, ObserversMayReleaseTheClientWhileItIsAnswering) {
    for (const char* event : {EVENT_SERVER_SUCCESS, EVENT_LIST_FINISH}) {
        login();
        // The observer runs inside the client's own handling of a packet, so the client must
        // survive the loss of this reference until that handling returns.
        tw::NotificationCenter::shared().addObserver(this, event,
                                                     [this](tw::Ref*) { request.reset(); });
        ASSERT_TRUE(server.send(1, 100, logonSuccess().bytes()));
        ASSERT_TRUE(server.send(2, 103, serverEntry(1, "一号").bytes()));
        ASSERT_TRUE(server.send(2, 104));
        EXPECT_TRUE(runUntil(server, [&] { return server.clientClosed(); })) << event;
        // Left in place, the first round's observer would release the client at the success
        // message in the second round too, and the list end would not be reached.
        tw::NotificationCenter::shared().removeAllObservers(this);
        EXPECT_FALSE(request) << event;
        // The own record is still updated when the client went away at the first answer.
        EXPECT_EQ(account.user.dwUserID, 777u) << event;
        account.user.dwUserID = 0;
    }
}

TEST_F(PlazaClientTest, HostThatDoesNotResolveIsReportedAtOnce) {
    tw::UserDefault::shared().setStringForKey(PlazaClientRequest::kLoginHostKey, "");
    connect();
    // Nothing is pumped between connect() and this check, so the failure must be posted while the
    // request is being built.
    ASSERT_EQ(recorder.count(EVENT_SERVER_ERROR), 1u);
    EXPECT_EQ(recorder.last<TextObject>(EVENT_SERVER_ERROR)->getText(), SERVER_CONNECT_FAILED_TEXT);
    EXPECT_FALSE(request->getSocketDataWrapper()->isConnected());
}

TEST(PlazaLoginHostTest, SettingIsHostWithAnOptionalPort) {
    struct Case {
        std::string setting;
        std::string host;
        int port;
    };
    // A port that is missing, above 65535 or followed by other characters gives the default 7601;
    // the host before the colon is kept.
    const std::vector<Case> cases = {
        {"127.0.0.1", "127.0.0.1", 7601}, {"login.example.org:9000", "login.example.org", 9000},
        {"host:", "host", 7601},          {"host:70000", "host", 7601},
        {"host:12x", "host", 7601},       {"", "", 7601},
    };
    for (const Case& c : cases) {
        const auto [host, port] = PlazaClientRequest::parseLoginHost(c.setting);
        EXPECT_EQ(host, c.host) << c.setting;
        EXPECT_EQ(port, c.port) << c.setting;
    }
}

// The handler on its own, fed payloads of exact sizes.
class PlazaClientReponseTest : public PlazaClientTest {
  protected:
    // Returns the handler's verdict: false means the message breaks the protocol, while true also
    // covers messages it ignores. The size must fit 16 bits.
    bool feed(std::uint16_t main, std::uint16_t sub, const Bytes& payload) {
        Bytes copy = payload;
        return request->getResponse()->OnEventTCPSocketReadWithCommand(
            CMD_Command{main, sub}, copy.data(), static_cast<std::uint16_t>(copy.size()));
    }
};

TEST_F(PlazaClientReponseTest, ShortSuccessChangesNothingAndPostsNothing) {
    connect();
    tw::PreconditionCapture capture;
    // One byte below the 76 needed. The handler reports a broken precondition and leaves record
    // and settings alone, yet returns true: a short message is not a protocol break.
    EXPECT_TRUE(feed(1, 100, logonSuccess(75).bytes()));
    EXPECT_TRUE(recorder.posts.empty());
    EXPECT_EQ(account.user.dwUserID, 0u);
    EXPECT_EQ(std::string(account.user.szName), kTypedName);
    EXPECT_FALSE(tw::UserDefault::shared().hasKey("username"));
    EXPECT_EQ(capture.reports().size(), 1u);

    EXPECT_TRUE(feed(1, 100, logonSuccess(76).bytes()));
    EXPECT_EQ(recorder.count(EVENT_SERVER_SUCCESS), 1u);
    EXPECT_EQ(account.user.dwUserID, 777u);
}

TEST_F(PlazaClientReponseTest, WithoutRememberPasswordTheStoredLoginIsEmptied) {
    tw::UserDefault::shared().setStringForKey("username", "old");
    tw::UserDefault::shared().setStringForKey("password", MD5Encode("old"));
    connect();
    EXPECT_TRUE(feed(1, 100, logonSuccess().bytes()));
    tw::UserDefault& stored = tw::UserDefault::shared();
    EXPECT_TRUE(stored.hasKey("username"));
    // The defaults differ from the expected values, so a removed key would show up as "missing"
    // here and as true below.
    EXPECT_EQ(stored.getStringForKey("username", "missing"), "");
    EXPECT_EQ(stored.getStringForKey("password", "missing"), "");
    EXPECT_FALSE(stored.getBoolForKey("isForgetPass", true));
    EXPECT_FALSE(stored.getBoolForKey("isAutoLogin", true));
}

TEST_F(PlazaClientReponseTest, MainCommandsOutsideTheLoginServerBreakTheProtocol) {
    connect();
    struct Case {
        std::uint16_t main, sub;
        std::size_t size;
        bool accepted;
    };
    // Main commands 1, 2 and 3 are accepted even when nothing comes of them, such as a refusal
    // (1/101) too short for its 4-byte code. 4, 100 and 101 are refused.
    const std::vector<Case> cases = {
        {1, 50, 0, true},     {2, 7, 0, true},      {3, 1, 10, true},  {4, 100, 0, false},
        {100, 101, 4, false}, {101, 100, 2, false}, {1, 101, 3, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(feed(c.main, c.sub, Bytes(c.size, 0)), c.accepted) << c.main << "/" << c.sub;
    }
    EXPECT_TRUE(recorder.posts.empty());
    EXPECT_TRUE(request->getSocketDataWrapper()->isConnected());
}

TEST_F(PlazaClientReponseTest, MalformedListPayloadIsIgnored) {
    connect();
    Bytes entries = concat({serverEntry(1, "一号"), serverEntry(2, "二号")});
    // 359 bytes are no multiple of 180, and then even the complete first record is not taken.
    entries.pop_back();
    EXPECT_TRUE(feed(2, 103, entries));
    EXPECT_TRUE(feed(2, 103, {}));
    EXPECT_EQ(request->getResponse()->getServerList()->count(), 0u);
}

// A server that lists rooms without end fills neither the memory nor the room pages: the
// list stops growing at its bound, once logged, while known rooms are still updated.
TEST_F(PlazaClientReponseTest, TheServerListIsBounded) {
    connect();
    const std::size_t cap = PlazaClientReponse::kMaxServers;
    const std::size_t perPacket = (SOCKET_PACKET - SOCKET_HEAD_SIZE) / 180;
    std::uint16_t next = 1;
    // Ids rise by one from 1, so id n sits at index n - 1. They must stay below 60000, which has
    // to be a new id afterwards.
    while (next <= cap + 100) {
        std::vector<WireBytes> entries;
        for (std::size_t i = 0; i < perPacket; ++i, ++next)
            entries.push_back(serverEntry(next, "房"));
        EXPECT_TRUE(feed(2, 103, concat(entries)));
    }
    // With the list full, room 7 is known and is updated at index 6, while 60000 is new and must
    // be dropped.
    EXPECT_TRUE(feed(2, 103, concat({serverEntry(7, "七号", 7777), serverEntry(60000, "晚到")})));
    const GameServerList* list = request->getResponse()->getServerList();
    ASSERT_EQ(list->count(), cap);
    EXPECT_EQ(list->at(0)->wServerID, 1);
    EXPECT_EQ(list->at(cap - 1)->wServerID, cap);
    EXPECT_STREQ(list->at(6)->szServerName, "七号");
    EXPECT_EQ(list->at(6)->wServerPort, 7777);
    // Rooms are dropped in the loop and again by the last packet, yet only one line is logged.
    EXPECT_EQ(log.count("further rooms are dropped"), 1u);
}

}  // namespace
