/*
 * Runs RoomClientRequest against a loopback server and checks both directions of its traffic. The
 * fixture's peer plays the room server: outgoing requests are compared with literal payload bytes,
 * and incoming messages are sent as hand-built WireBytes records. What the client makes of them is
 * seen in two places, the notifications kept by the recorder and the connection callbacks counted
 * by the listener. Network work only advances inside runUntil and runFor, so a test sends first,
 * then waits for an effect, then checks. Nearly all tests begin with enterRoom, which leaves the
 * logon as packet 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/net/TextObject.h"
#include "Classes/platform/GameMessage.h"
#include "Classes/platform/GameStatusFree.h"
#include "Classes/platform/GameUserChat.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/MD5.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientRequest.h"
#include "Classes/platform/ServerOnLineCount.h"
#include "Classes/platform/TableStatusInfo.h"
#include "Classes/platform/TextConversion.h"
#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/GameUserTrustee.h"
#include "engine/core/Precondition.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/WireBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The recorder watches these events, and the order tests compare its complete list of posts. An
// event that is missing here would go unseen, both in those comparisons and in the checks that
// nothing was posted.
const std::vector<std::string> kRoomEvents = {
    EVENT_LOGON_ERROR,        EVENT_USER_COME,      EVENT_USER_STATUS,    EVENT_SIT_FAILED,
    EVENT_USER_CHAT,          EVENT_TABLE_INFO,     EVENT_TABLE_STATUS,   EVENT_ROOM_SYSTEM_MESSAGE,
    EVENT_SERVER_ONLINECOUNT, EVENT_GAME_SCENE,     EVENT_GAME_START,     EVENT_OUT_CARD,
    EVENT_SEND_CARD,          EVENT_OPERATE_NOTIFY, EVENT_OPERATE_RESULT, EVENT_GAME_END,
    EVENT_GAME_TRUSTEE,       EVENT_LISTEN_CARD,    EVENT_UPDATE_CARD,    EVENT_SERVER_ERROR,
};

// Counts the two connection callbacks, so that a test can tell a callback that came once from one
// that came twice or not at all. The counters are never reset here; a test that expects a second
// loss sets lost back to 0 itself.
class ListenerRecorder : public RoomClientRequestDelegate {
  public:
    void RoomClientDidConnectionSuccess() override { ++connected; }
    void RoomClientDisconnectWithError() override { ++lost; }
    int connected = 0;
    int lost = 0;
};

// Builds the 96-byte user record: id at 4, GBK name from 12, table at 46, chair at 48 and status
// at 50. The name therefore has 34 bytes before the table number begins.
WireBytes userCome(std::uint32_t id, const std::string& name, std::uint16_t table,
                   std::uint16_t chair, std::uint8_t status) {
    WireBytes bytes(96);
    bytes.u32(4, id).text(12, UTF8ToGBK(name.c_str())).u16(46, table).u16(48, chair);
    return bytes.u8(50, status);
}

// Builds a chat message of a 16-byte header and the GBK text. The length at 0 counts the closing
// NUL: "你好" is 4 GBK bytes, so the length is 5 and the whole message 21 bytes.
WireBytes chat(std::uint32_t from, std::uint32_t to, const std::string& text) {
    // The conversion result is copied into a string at once, because the next conversion
    // overwrites the buffer it points to.
    const std::string wire = std::string(UTF8ToGBK(text.c_str())) + '\0';
    WireBytes bytes(16 + wire.size());
    bytes.u16(0, static_cast<std::uint16_t>(wire.size())).u32(8, from).u32(12, to);
    return bytes.text(16, wire);
}

// Builds a system message: type at 0, text length with its NUL at 2, GBK text from 4. "欢迎光临" gives
// 8 + 1 = 9 for the length and 13 bytes in all.
WireBytes message(std::uint16_t type, const std::string& text) {
    const std::string wire = std::string(UTF8ToGBK(text.c_str())) + '\0';
    WireBytes bytes(4 + wire.size());
    bytes.u16(0, type).u16(2, static_cast<std::uint16_t>(wire.size()));
    return bytes.text(4, wire);
}

// Holds one server, one account and one client per test. SetUp only prepares the records; the
// client is created by enterRoom or by the test itself, so a test can still change the address or
// the account before connecting.
class RoomClientTest : public testing::Test {
  protected:
    void SetUp() override {
        account.user.dwUserID = 4242;
        // The account holds the digest and not the plain password; the logon test expects this
        // same digest on the wire.
        std::strcpy(account.user.szPassword, MD5Encode("secret").c_str());
        server = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo());
        std::strcpy(server->szServerAddr, "localhost");
        // The peer is a fixture member and so already exists when SetUp runs, which is why its
        // port can be read here.
        server->wServerPort = static_cast<std::uint16_t>(peer.port());
    }

    // Releases the client first, while the listener, account and server record it was given are
    // still alive.
    void TearDown() override { request.reset(); }

    // Connects and waits for the room logon, which goes out without any call.
    void enterRoom() {
        // adopt takes over the reference that the new object starts with, so resetting request
        // later gives up the last one and destroys the client.
        request =
            tw::RefPtr<RoomClientRequest>::adopt(new RoomClientRequest(server.get(), &account));
        request->setDelegate(&listener);
        ASSERT_TRUE(runUntil(peer, [&] { return peer.packets().size() == 1; }));
    }

    // Sends `count` packets' worth of requests and returns what the server received.
    std::vector<LoopbackServer::Packet> received(std::size_t count) {
        // The outcome of the wait is not checked here. After a timeout the caller gets whatever
        // has arrived, so callers must assert the number of packets before they index into them.
        runUntil(peer, [&] { return peer.packets().size() >= count; });
        return peer.packets();
    }

    // The refused message drops the connection; the listener hears of it within 2 s.
    void expectDroppedAfter(std::uint16_t main, std::uint16_t sub, const Bytes& payload) {
        // Needs listener.lost to be 0 on entry. A test that calls this twice has to reset the
        // counter in between.
        ASSERT_TRUE(peer.send(main, sub, payload));
        ASSERT_TRUE(
            runUntil(peer, [&] { return !request->getSocketDataWrapper()->isConnected(); }));
        // The socket is already closed at this point, but the listener has not been told yet: the
        // loss is reported with a delay. Checking 0 here and 1 after the wait pins both the delay
        // and the single report.
        EXPECT_EQ(listener.lost, 0);
        runFor(peer, 2.0);
        EXPECT_EQ(listener.lost, 1);
        EXPECT_TRUE(runUntil(peer, [&] { return peer.clientClosed(); }));
        // A dropped connection is told to the delegate alone and is not also posted as a server
        // error.
        EXPECT_EQ(recorder.count(EVENT_SERVER_ERROR), 0u);
    }

    tw::testing::LogCapture log;
    TestAccount account;
    LoopbackServer peer;
    tw::RefPtr<GameServerInfo> server;
    ListenerRecorder listener;
    NotificationRecorder recorder{kRoomEvents};
    // Declared last, so it is destroyed before the members above, to which the client was given
    // pointers.
    tw::RefPtr<RoomClientRequest> request;
};

TEST_F(RoomClientTest, LogonGoesOutAtOnceWithTheOwnIdAndDigest) {
    enterRoom();
    // SetUp wrote "localhost"; connecting has replaced it in the caller's own record with the
    // resolved address.
    EXPECT_STREQ(server->szServerAddr, "127.0.0.1");
    const auto& logon = peer.packets()[0];
    EXPECT_EQ(logon.Command.wMainCmdID, 1);
    EXPECT_EQ(logon.Command.wSubCmdID, 2);
    ASSERT_EQ(logon.Payload.size(), 40u);
    // The id sits at 0 and the digest text from 4. Bytes not set here are expected to be zero,
    // since the whole payload is compared.
    const Bytes expected =
        WireBytes(40).u32(0, 4242).text(4, MD5Encode("secret")).u8(37, 0x66).bytes();
    EXPECT_EQ(logon.Payload, expected);
    // The listener is set after the connection has been started.
    EXPECT_EQ(listener.connected, 0);
    // The digest is what the server accepts as proof of identity, so it must not turn up in the
    // log.
    EXPECT_FALSE(log.contains(MD5Encode("secret")));
}

// Covers the constructor without an account argument, which falls back to the shared account. With
// no shared account the precondition is reported and no logon is sent; with one, the logon carries
// its id.
TEST_F(RoomClientTest, ClientWithoutAnAccountUsesTheSharedOneOrSendsNothing) {
    tw::PreconditionCapture capture;
    OwnUserAccount::setShared(nullptr);
    request = tw::RefPtr<RoomClientRequest>::adopt(new RoomClientRequest(server.get()));
    EXPECT_TRUE(capture.contains("pUser != nullptr"));
    runFor(peer, 0.5);
    EXPECT_TRUE(peer.packets().empty());

    OwnUserAccount::setShared(&account);
    request = tw::RefPtr<RoomClientRequest>::adopt(new RoomClientRequest(server.get()));
    ASSERT_TRUE(runUntil(peer, [&] { return peer.packets().size() == 1; }));
    const Bytes& logon = peer.packets()[0].Payload;
    // Puts the id together from its two low bytes: 4242 is 0x1092, sent as 0x92 0x10, and 0x92 |
    // 0x10 << 8 gives 4242 again.
    EXPECT_EQ(logon[0] | logon[1] << 8, 4242);
    // The shared account is global state, while this account ends with the fixture; later tests
    // must not find it there.
    OwnUserAccount::setShared(nullptr);
}

// Calls each request once or twice and compares what arrives with a table in the same order. The
// connection keeps the order of the packets, so the position alone ties a call to its row.
TEST_F(RoomClientTest, RequestsPutTheirBytesOnTheWire) {
    enterRoom();
    std::strcpy(account.user.szName, "me");
    request->SendSitDownPacketTable(0xFFFF, 0xFFFF, "");
    request->SendSitDownPacketTable(3, 1, "pw");
    request->sendStandupPacket();
    request->sendLeftGamePacket();
    request->sendUserPoor();
    request->SendEnterTableOk();
    request->SendUserReady();
    request->sendChatMessage(77, "大家好", 5);
    request->OnOutCard(0x11);
    request->OnCardOperate(0x23, 0x08);
    request->sendStusteeControl(true);
    request->sendStusteeControl(false);
    request->OnListenCard();
    const unsigned char kept[2] = {0x12, 0x35};
    request->OnSubKouCardWithData(kept, 2);
    request->OnPiaoCard(2);

    // The chat request has a fixed size: 16 header bytes and a 128-byte text field make 144. The
    // length at 0 is the field size 128, not the 6 GBK bytes of the text, and the rest of the
    // field is zero.
    const Bytes chatBytes = WireBytes(144)
                                .u16(0, 128)
                                .u32(4, 5)
                                .u32(8, 4242)
                                .u32(12, 77)
                                .text(16, UTF8ToGBK("大家好"))
                                .bytes();
    struct Expected {
        std::uint16_t main, sub;
        Bytes payload;
    };
    // A sit-down request ends with the password's length including its NUL: "" gives 01 00 and
    // "pw" gives 03 'p' 'w' 00. OnCardOperate puts its second argument first on the wire, so
    // (0x23, 0x08) becomes 08 23 00 00. The kept tiles fill four slots padded with zeros, followed
    // by their count.
    const std::vector<Expected> expected = {
        {2, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00}},
        {2, 1, {0x03, 0x00, 0x01, 0x00, 0x03, 'p', 'w', 0x00}},
        {2, 3, {}},
        {2, 4, {}},
        {2, 5, {0x92, 0x10, 0x00, 0x00}},
        {101, 1, {0x01}},
        {101, 2, {}},
        {101, 200, chatBytes},
        {100, 1, {0x11}},
        {100, 3, {0x08, 0x23, 0x00, 0x00}},
        {100, 4, {0x01}},
        {100, 4, {0x00}},
        {100, 6, {}},
        {100, 7, {0x12, 0x35, 0x00, 0x00, 0x02}},
        {100, 10, {0x02}},
    };
    // The logon is packet 0, so the 15 requests make 16 packets and row i is compared with packet
    // i + 1.
    const auto packets = received(1 + expected.size());
    ASSERT_EQ(packets.size(), 1 + expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& packet = packets[i + 1];
        EXPECT_EQ(packet.Command.wMainCmdID, expected[i].main) << i;
        EXPECT_EQ(packet.Command.wSubCmdID, expected[i].sub) << i;
        EXPECT_EQ(packet.Payload, expected[i].payload) << i;
    }
}

// Five tiles do not fit the four slots of the message, a null pointer cannot supply one tile, and
// 3 lies outside the accepted values. Each refusal is reported as a failed precondition and
// nothing is sent for it.
TEST_F(RoomClientTest, BadRequestArgumentsAreRefusedNotSent) {
    enterRoom();
    tw::PreconditionCapture capture;
    const unsigned char tiles[5] = {1, 2, 3, 4, 5};
    request->OnSubKouCardWithData(tiles, 5);
    request->OnSubKouCardWithData(nullptr, 1);
    request->OnPiaoCard(3);
    // This valid request goes last on purpose. Packets arrive in order, so when sub command 6 is
    // the second packet, the refused calls before it have sent nothing.
    request->OnListenCard();
    const auto packets = received(2);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[1].Command.wSubCmdID, 6);
    EXPECT_EQ(capture.reports().size(), 3u);
}

// Plays a room visit from logon to a refused seat. Messages that have no notification of their own
// are mixed in, so the final list of names also proves that these stay silent.
TEST_F(RoomClientTest, RoomConversationReachesItsNotificationsAsRecords) {
    enterRoom();
    ASSERT_TRUE(peer.send(1, 100));
    ASSERT_TRUE(peer.send(3, 100, WireBytes(16).u16(2, 30).u16(4, 3).bytes()));
    ASSERT_TRUE(peer.send(3, 104));
    // Two tables follow the count, two bytes each: table 0 at 2 and 3, table 1 at 4 and 5. Setting
    // byte 5 marks table 1 as playing, which is checked below through at(1).
    ASSERT_TRUE(peer.send(4, 100, WireBytes(6).u16(0, 2).u8(5, 1).bytes()));
    ASSERT_TRUE(peer.send(2, 100, userCome(4242, "我自己", 0xFFFF, 0xFFFF, 1).bytes()));
    ASSERT_TRUE(peer.send(2, 100, userCome(51, "邻座", 1, 0, 2).bytes()));
    ASSERT_TRUE(peer.send(1, 102));
    // Seven messages have been sent but three notifications are expected from them: one table list
    // and two users. The second user is the last of the three, so waiting for it covers the
    // others.
    ASSERT_TRUE(runUntil(peer, [&] { return recorder.count(EVENT_USER_COME) == 2; }));

    request->SendSitDownPacketTable(0xFFFF, 0xFFFF, "");
    ASSERT_TRUE(runUntil(peer, [&] { return peer.packets().size() == 2; }));
    EXPECT_EQ(peer.packets()[1].Payload, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00}));

    ASSERT_TRUE(peer.send(2, 101, WireBytes(12).u32(0, 4242).u16(4, 1).u16(6, 1).u8(8, 2).bytes()));
    ASSERT_TRUE(peer.send(4, 101, WireBytes(4).u16(0, 1).u8(3, 1).bytes()));
    ASSERT_TRUE(peer.send(101, 100, {0, 0}));
    ASSERT_TRUE(peer.send(101, 101, WireBytes(72).u8(10, 1).bytes()));
    ASSERT_TRUE(peer.send(2, 200, chat(51, 0, "你好").bytes()));
    ASSERT_TRUE(peer.send(101, 200, chat(51, 4242, "快点").bytes()));
    ASSERT_TRUE(peer.send(10, 100, message(0x0001, "欢迎光临").bytes()));
    ASSERT_TRUE(peer.send(101, 300, message(0x0002, "桌子消息").bytes()));
    ASSERT_TRUE(peer.send(11, 100, WireBytes(8).u16(0, 302).u32(4, 99).bytes()));
    // Sent last, so once its notification is there, the messages before it have been handled too.
    ASSERT_TRUE(peer.send(2, 104, WireBytes(257).u8(256, 1).bytes()));
    ASSERT_TRUE(runUntil(peer, [&] { return recorder.count(EVENT_SIT_FAILED) == 1; }));

    EXPECT_EQ(recorder.names(),
              (std::vector<std::string>{EVENT_TABLE_INFO, EVENT_USER_COME, EVENT_USER_COME,
                                        EVENT_USER_STATUS, EVENT_TABLE_STATUS, EVENT_GAME_SCENE,
                                        EVENT_USER_CHAT, EVENT_USER_CHAT, EVENT_ROOM_SYSTEM_MESSAGE,
                                        EVENT_ROOM_SYSTEM_MESSAGE, EVENT_SERVER_ONLINECOUNT,
                                        EVENT_SIT_FAILED}));
    // The recorder keeps the posted objects, so they can be examined after the conversation. The
    // indexes follow the list of names checked above: 0 is the table list, 1 and 2 are the users,
    // and so on.
    const auto& posts = recorder.posts;
    auto* tables = dynamic_cast<TableStatusList*>(posts[0].object.get());
    ASSERT_NE(tables, nullptr);
    ASSERT_EQ(tables->count(), 2u);
    EXPECT_TRUE(tables->at(1)->bPlayStatus);
    // The name went out as GBK and is expected back as UTF-8 in the record.
    EXPECT_STREQ(dynamic_cast<GlobalUserData*>(posts[1].object.get())->szName, "我自己");
    EXPECT_EQ(dynamic_cast<GlobalUserData*>(posts[2].object.get())->wTableID, 1);
    EXPECT_EQ(dynamic_cast<GlobalUserData*>(posts[3].object.get())->wChairID, 1);
    EXPECT_TRUE(dynamic_cast<TableStatusInfo*>(posts[4].object.get())->bPlayStatus);
    EXPECT_EQ(dynamic_cast<GameStatusFree*>(posts[5].object.get())->cbPiaoEnabled, 1);
    auto* firstChat = dynamic_cast<GameUserChat*>(posts[6].object.get());
    EXPECT_STREQ(firstChat->szChatMessage, "你好");
    EXPECT_EQ(firstChat->dwSendUserID, 51u);
    EXPECT_EQ(dynamic_cast<GameUserChat*>(posts[7].object.get())->dwTargetUserID, 4242u);
    EXPECT_STREQ(dynamic_cast<GameMessage*>(posts[8].object.get())->szContent, "欢迎光临");
    EXPECT_EQ(dynamic_cast<GameMessage*>(posts[9].object.get())->wMessageType, 0x0002);
    EXPECT_EQ(dynamic_cast<ServerOnLineCountList*>(posts[10].object.get())->at(0)->dwOnLineCount,
              99u);
    // The table and chair counts are not posted as a notification, so the log is where the test
    // can see that 30 and 3 were read from the right offsets.
    EXPECT_TRUE(log.contains("配置消息桌子数：30椅子数目:3"));
    EXPECT_TRUE(log.contains("登录成功"));
    EXPECT_TRUE(request->getSocketDataWrapper()->isConnected());
    EXPECT_EQ(listener.lost, 0);
}

// Sends one message for each listed sub command and checks the event, the order and one or two
// fields of each record. The payload sizes matter: a message of another length makes the client
// drop the connection.
TEST_F(RoomClientTest, EveryGameMessageReachesItsNotification) {
    enterRoom();
    struct Case {
        std::uint16_t sub;
        WireBytes payload;
        const char* event;
    };
    // 0xFFFFFFF6 is -10 in 32-bit two's complement, so the score shows that negative values
    // survive. The last two rows share one record type and differ in the event they are posted
    // under.
    std::vector<Case> cases = {
        {100, WireBytes(48).u16(4, 2).u8(9, 0x11), EVENT_GAME_START},
        {101, WireBytes(4).u16(0, 1).u8(2, 0x27), EVENT_OUT_CARD},
        {102, WireBytes(8).u8(0, 0x35).u16(2, 2).u16(4, 2), EVENT_SEND_CARD},
        {104, WireBytes(4).u16(0, 1).u8(2, 0x08).u8(3, 0x27), EVENT_OPERATE_NOTIFY},
        {105, WireBytes(10).u16(0, 2).u16(4, 1).u8(6, 0x08), EVENT_OPERATE_RESULT},
        {106, WireBytes(132).u16(4, 1).u32(32, 0xFFFFFFF6), EVENT_GAME_END},
        {107, WireBytes(4).u8(0, 1).u16(2, 2), EVENT_GAME_TRUSTEE},
        {109, WireBytes(18).u16(0, 1), EVENT_LISTEN_CARD},
        {110, WireBytes(18).u16(0, 2).u8(2, 3).u8(3, 0x13), EVENT_UPDATE_CARD},
    };
    for (const Case& c : cases) ASSERT_TRUE(peer.send(100, c.sub, c.payload.bytes()));
    ASSERT_TRUE(runUntil(peer, [&] { return recorder.posts.size() == cases.size(); }));
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back(c.event);
    EXPECT_EQ(recorder.names(), expected);

    EXPECT_EQ(recorder.last<GameStartInfo>(EVENT_GAME_START)->wBankerUser, 2);
    EXPECT_EQ(recorder.last<GameStartInfo>(EVENT_GAME_START)->cbCardData[0], 0x11);
    EXPECT_EQ(recorder.last<GameOutCard>(EVENT_OUT_CARD)->cbOutCardData, 0x27);
    EXPECT_EQ(recorder.last<GameSendCard>(EVENT_SEND_CARD)->cbCardData, 0x35);
    EXPECT_EQ(recorder.last<GameSendCard>(EVENT_SEND_CARD)->wSendCardUser, 2);
    EXPECT_EQ(recorder.last<GameOperateNotify>(EVENT_OPERATE_NOTIFY)->cbActionCard, 0x27);
    EXPECT_EQ(recorder.last<GameOperateResult>(EVENT_OPERATE_RESULT)->wProvideUser, 1);
    EXPECT_EQ(recorder.last<GameEndInfo>(EVENT_GAME_END)->lGameScore[0], -10);
    EXPECT_EQ(recorder.last<GameUserTrustee>(EVENT_GAME_TRUSTEE)->wChairID, 2);
    EXPECT_EQ(recorder.last<GameListenCard>(EVENT_LISTEN_CARD)->wChairID, 1);
    EXPECT_EQ(recorder.last<GameListenCard>(EVENT_UPDATE_CARD)->cbCardData[0], 0x13);
    // Each record belongs to the observers that keep it, and to nobody else.
    for (const auto& post : recorder.posts) EXPECT_EQ(post.object->getReferenceCount(), 1u);
}

// The send-card message has 8 bytes in the test above, so 7 is one short. The connection is
// dropped and no partly filled record is posted.
TEST_F(RoomClientTest, TooShortMessageDropsTheConnectionAndIsReported) {
    enterRoom();
    expectDroppedAfter(100, 102, Bytes(7, 0));
    EXPECT_EQ(recorder.count(EVENT_SEND_CARD), 0u);
}

TEST_F(RoomClientTest, TooLongMessageDropsTheConnectionAfterAReconnection) {
    enterRoom();
    // The user status message has 12 bytes, so this one is also too short. The message that is too
    // long comes after the reconnection.
    expectDroppedAfter(2, 101, Bytes(11, 0));
    // A new connection to the same server logs on again and hears the game.
    request->reconnect();
    // The first connection also left one packet, so the count alone could be true at once. Waiting
    // for clientClosed() to turn false makes sure that the new connection is meant.
    ASSERT_TRUE(runUntil(peer, [&] { return peer.packets().size() == 1 && !peer.clientClosed(); }));
    EXPECT_EQ(peer.packets()[0].Command.wSubCmdID, 2);
    // This time the listener was in place before the connection came up, so it hears of the
    // success, unlike in the logon test.
    EXPECT_EQ(listener.connected, 1);
    ASSERT_TRUE(peer.send(100, 101, Bytes(4, 0)));
    ASSERT_TRUE(runUntil(peer, [&] { return recorder.count(EVENT_OUT_CARD) == 1; }));
    // The first drop left the counter at 1, and expectDroppedAfter starts from 0.
    listener.lost = 0;
    // The 4-byte message just sent was accepted; one byte more is refused, so the length must
    // match exactly.
    expectDroppedAfter(100, 101, Bytes(5, 0));
}

// A refused logon closes the connection from the client's side. The player learns of it through
// the logon error alone, and a refusal without text posts nothing at all.
TEST_F(RoomClientTest, LogonRefusalClosesTheConnectionWithoutTellingTheListener) {
    struct Case {
        const char* name;
        Bytes payload;
        std::size_t notifications;
    };
    // The refusal has 4 bytes before its text. With "密码错误" as 8 GBK bytes and a NUL the payload is
    // 13 bytes long.
    Bytes withText = WireBytes(4).bytes();
    const std::string text = UTF8ToGBK("密码错误");
    withText.insert(withText.end(), text.begin(), text.end());
    withText.push_back(0);
    const std::vector<Case> cases = {{"with text", withText, 1}, {"without text", Bytes(4, 0), 0}};
    for (const Case& c : cases) {
        recorder.posts.clear();
        listener.lost = 0;
        enterRoom();
        ASSERT_TRUE(peer.send(1, 101, c.payload));
        EXPECT_TRUE(runUntil(peer, [&] { return peer.clientClosed(); })) << c.name;
        // A lost connection reaches the listener within 2 s, so 4 s of silence shows that the
        // report is not merely late.
        runFor(peer, 4.0);
        EXPECT_EQ(recorder.count(EVENT_LOGON_ERROR), c.notifications) << c.name;
        EXPECT_EQ(recorder.posts.size(), c.notifications) << c.name;
        EXPECT_EQ(listener.lost, 0) << c.name;
        if (c.notifications) {
            EXPECT_EQ(recorder.last<TextObject>(EVENT_LOGON_ERROR)->getText(), "密码错误");
        }
    }
}

TEST_F(RoomClientTest, ReleasingTheRequestClosesTheConnection) {
    enterRoom();
    // Counted while the client is alive; the count must fall once it is released, so the client is
    // really destroyed and not kept alive by a reference elsewhere.
    const long alive = tw::Ref::liveCount();
    request.reset();
    EXPECT_TRUE(runUntil(peer, [&] { return peer.clientClosed(); }));
    EXPECT_LT(tw::Ref::liveCount(), alive);
    EXPECT_TRUE(log.contains("~RoomClientRequest socket:"));
}

// The observer gives up the last reference from inside the client's own dispatch. The client has
// to survive until that call returns, and the second message must not be delivered afterwards.
TEST_F(RoomClientTest, ObserverMayReleaseTheClientWhileMessagesAreArriving) {
    enterRoom();
    tw::NotificationCenter::shared().addObserver(this, EVENT_OUT_CARD,
                                                 [this](tw::Ref*) { request.reset(); });
    ASSERT_TRUE(peer.send(100, 101, Bytes(4, 0)));
    ASSERT_TRUE(peer.send(100, 101, Bytes(4, 0)));
    EXPECT_TRUE(runUntil(peer, [&] { return peer.clientClosed(); }));
    runFor(peer, 3.0);
    // The callback captures this fixture, so it has to be unregistered before the fixture goes
    // away.
    tw::NotificationCenter::shared().removeAllObservers(this);
    EXPECT_FALSE(request);
    EXPECT_EQ(recorder.count(EVENT_OUT_CARD), 1u);
    EXPECT_EQ(listener.lost, 0);
}

// A failed connection attempt is reported like a lost one: once, to the listener, without a server
// error. The listener is set after the constructor has started the attempt and still gets the
// report.
TEST_F(RoomClientTest, ServerThatCannotBeReachedIsReportedToTheListener) {
    std::strcpy(server->szServerAddr, "127.0.0.1");
    server->wServerPort = 1;  // nothing listens there
    request = tw::RefPtr<RoomClientRequest>::adopt(new RoomClientRequest(server.get(), &account));
    request->setDelegate(&listener);
    runFor(peer, 2.5);
    EXPECT_EQ(listener.lost, 1);
    EXPECT_EQ(recorder.count(EVENT_SERVER_ERROR), 0u);
}

}  // namespace
