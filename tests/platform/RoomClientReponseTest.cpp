/*
 * Feeds room-server messages straight into the room response handler, with no socket and no
 * request behind it, and checks the returned verdict, the notifications posted and the
 * precondition reports. The handler answers within the call, so results can be read as soon as
 * feed() returns. Sizes are covered by a table of boundary cases and by random bytes; the other
 * tests check how message bytes reach the posted objects. The handler remembers the last accepted
 * option message, so the order of calls matters wherever a scene message follows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/net/TextObject.h"
#include "Classes/platform/GameMessage.h"
#include "Classes/platform/GameSitFailed.h"
#include "Classes/platform/GameStatusFree.h"
#include "Classes/platform/GameStatusPlay.h"
#include "Classes/platform/GameUserChat.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/RoomClientReponse.h"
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

Bytes zeros(std::size_t size) { return Bytes(size, 0); }

// A payload whose first word is `head` (a chat or message length, a table count).
Bytes headed(std::size_t size, std::uint16_t head, std::size_t offset = 0) {
    // headed(9, 5, 2), for example, is a system message of nine bytes: the length 5 in bytes 2 and
    // 3, then five zero bytes of text from offset 4.
    return WireBytes(size).u16(offset, head).bytes();
}

// A room response handler without a request, fed payloads in buffers of exactly their size
// (so that a read past the payload is caught by the address sanitizer).
class RoomClientReponseTest : public testing::Test {
  protected:
    // Returns the handler's verdict, false when the message is refused. An empty payload goes in
    // as a null pointer, so the size has to be looked at before the data.
    bool feed(std::uint16_t main, std::uint16_t sub, const Bytes& payload) {
        // The copy is freed when this call returns, so what the handler posts must own its data
        // and not point into the payload.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[payload.size() + 0]);
        std::copy(payload.begin(), payload.end(), exact.get());
        return handler->OnEventTCPSocketReadWithCommand(CMD_Command{main, sub},
                                                        payload.empty() ? nullptr : exact.get(),
                                                        static_cast<std::uint16_t>(payload.size()));
    }

    tw::RefPtr<RoomClientReponse> handler =
        tw::RefPtr<RoomClientReponse>::adopt(new RoomClientReponse(nullptr));
    NotificationRecorder recorder{kRoomClientEvents};
    tw::testing::LogCapture log;
    tw::PreconditionCapture capture;
};

TEST_F(RoomClientReponseTest, EveryMessageIsSizeCheckedBeforeItIsRead) {
    struct Case {
        const char* name;
        std::uint16_t main, sub;
        Bytes payload;
        bool accepted;
        const char* event;  // posted when accepted; null for none
    };
    // Some structures are a minimum: user come passes with 96 bytes and with 130. Others must
    // match exactly: game start takes 48, not 47 or 49. Where a message has a length or count, the
    // size follows from it: a chat of 5 needs 16 + 5 = 21, three tables need 2 + 3 * 2 = 8, a
    // system message of 5 needs 4 + 5 = 9. Online counts come in units of 8, so 16 pass and 12 do
    // not.
    const std::vector<Case> cases = {
        {"logon success", 1, 100, zeros(0), true, nullptr},
        {"logon error without head", 1, 101, zeros(3), false, nullptr},
        {"logon error without text", 1, 101, zeros(4), true, nullptr},
        {"logon error with text", 1, 101, zeros(6), true, EVENT_LOGON_ERROR},
        {"logon finish", 1, 102, zeros(9), true, nullptr},
        {"user come", 2, 100, zeros(96), true, EVENT_USER_COME},
        {"user come, longer", 2, 100, zeros(130), true, EVENT_USER_COME},
        {"user come, short", 2, 100, zeros(95), false, nullptr},
        {"user status", 2, 101, zeros(12), true, EVENT_USER_STATUS},
        {"user status, short", 2, 101, zeros(11), false, nullptr},
        {"user score", 2, 102, zeros(52), true, EVENT_USER_SCORE},
        {"user score, short", 2, 102, zeros(51), false, nullptr},
        {"sit failed", 2, 103, zeros(257), true, EVENT_SIT_FAILED},
        {"sit failed 104, empty", 2, 104, zeros(0), true, EVENT_SIT_FAILED},
        {"sit failed 105, longer", 2, 105, zeros(300), true, EVENT_SIT_FAILED},
        {"chat 5 in 21", 2, 200, headed(21, 5), true, EVENT_USER_CHAT},
        {"chat 5 in 20", 2, 200, headed(20, 5), false, nullptr},
        {"chat 5 in 22", 2, 200, headed(22, 5), false, nullptr},
        {"chat without head", 2, 200, zeros(15), false, nullptr},
        {"chat longer than its field", 2, 200, headed(16 + 300, 300), true, EVENT_USER_CHAT},
        {"unknown user sub", 2, 99, zeros(1), true, nullptr},
        {"server info", 3, 100, zeros(16), true, nullptr},
        {"server info, short", 3, 100, zeros(15), false, nullptr},
        {"config finish", 3, 104, zeros(0), true, nullptr},
        {"no tables", 4, 100, headed(2, 0), true, EVENT_TABLE_INFO},
        {"three tables", 4, 100, headed(8, 3), true, EVENT_TABLE_INFO},
        {"three tables, a byte short", 4, 100, headed(7, 3), false, nullptr},
        {"three tables, a byte more", 4, 100, headed(9, 3), false, nullptr},
        {"table info without head", 4, 100, zeros(1), false, nullptr},
        {"table status", 4, 101, zeros(4), true, EVENT_TABLE_STATUS},
        {"table status, short", 4, 101, zeros(3), false, nullptr},
        {"system message", 10, 100, headed(9, 5, 2), true, EVENT_ROOM_SYSTEM_MESSAGE},
        {"system message, head only", 10, 100, headed(4, 0, 2), false, nullptr},
        {"system message, size differs", 10, 100, headed(10, 5, 2), false, nullptr},
        {"system message longer than its field", 10, 100, headed(4 + 2000, 2000, 2), true,
         EVENT_ROOM_SYSTEM_MESSAGE},
        {"online counts, none", 11, 100, zeros(0), true, EVENT_SERVER_ONLINECOUNT},
        {"online counts, two", 11, 100, zeros(16), true, EVENT_SERVER_ONLINECOUNT},
        {"online counts, partial", 11, 100, zeros(12), false, nullptr},
        {"game start", 100, 100, zeros(48), true, EVENT_GAME_START},
        {"game start, short", 100, 100, zeros(47), false, nullptr},
        {"game start, long", 100, 100, zeros(49), false, nullptr},
        {"out card", 100, 101, zeros(4), true, EVENT_OUT_CARD},
        {"out card, short", 100, 101, zeros(3), false, nullptr},
        {"send card", 100, 102, zeros(8), true, EVENT_SEND_CARD},
        {"send card, long", 100, 102, zeros(9), false, nullptr},
        {"operate notify", 100, 104, zeros(4), true, EVENT_OPERATE_NOTIFY},
        {"operate notify, long", 100, 104, zeros(5), false, nullptr},
        {"operate result", 100, 105, zeros(10), true, EVENT_OPERATE_RESULT},
        {"operate result, short", 100, 105, zeros(9), false, nullptr},
        {"game end", 100, 106, zeros(132), true, EVENT_GAME_END},
        {"game end, short", 100, 106, zeros(131), false, nullptr},
        {"trustee", 100, 107, zeros(4), true, EVENT_GAME_TRUSTEE},
        {"trustee, short", 100, 107, zeros(2), false, nullptr},
        {"listen card", 100, 109, zeros(18), true, EVENT_LISTEN_CARD},
        {"listen card, long", 100, 109, zeros(19), false, nullptr},
        {"update card", 100, 110, zeros(18), true, EVENT_UPDATE_CARD},
        {"update card, short", 100, 110, zeros(17), false, nullptr},
        {"game sub 103 not handled", 100, 103, zeros(3), true, nullptr},
        {"game sub 108 not handled", 100, 108, zeros(0), true, nullptr},
        {"game sub 111 not handled", 100, 111, zeros(7), true, nullptr},
        {"game sub 112 not handled", 100, 112, zeros(7), true, nullptr},
        {"game sub below 100", 100, 99, zeros(1), true, nullptr},
        {"game sub above 112", 100, 113, zeros(1), true, nullptr},
        {"option, short", 101, 100, zeros(1), false, nullptr},
        {"option, long", 101, 100, zeros(3), false, nullptr},
        {"frame chat", 101, 200, headed(16, 0), true, EVENT_USER_CHAT},
        {"frame chat, size differs", 101, 200, headed(17, 0), false, nullptr},
        {"frame message", 101, 300, headed(6, 2, 2), true, EVENT_ROOM_SYSTEM_MESSAGE},
        {"frame message, size differs", 101, 300, headed(7, 2, 2), false, nullptr},
        {"main 102 ignored", 102, 1, zeros(3), true, nullptr},
        {"main 200 ignored", 200, 9, zeros(3), true, nullptr},
        {"unknown main 5", 5, 100, zeros(0), false, nullptr},
        {"unknown main 12", 12, 1, zeros(0), false, nullptr},
        {"unknown main 99", 99, 1, zeros(0), false, nullptr},
    };
    // Scene messages (101/101) have a test of their own, because the size they need depends on an
    // option received earlier.
    for (const Case& c : cases) {
        recorder.posts.clear();
        capture.clear();
        EXPECT_EQ(feed(c.main, c.sub, c.payload), c.accepted) << c.name;
        const std::vector<std::string> expected =
            c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{};
        // Comparing the whole list also catches a second post, or one made before a refusal.
        EXPECT_EQ(recorder.names(), expected) << c.name;
        // Every refused size is reported as a broken precondition of the handler.
        const bool knownMain = c.main != 5 && c.main != 12 && c.main != 99;
        // Main commands 5, 12 and 99 are refused as unknown, whatever their size, so no size
        // report is demanded for them.
        if (!c.accepted && knownMain) {
            ASSERT_EQ(capture.reports().size(), 1u) << c.name;
            EXPECT_EQ(capture.reports()[0].source, "Classes/RoomClientReponse");
        }
    }
}

TEST_F(RoomClientReponseTest, RandomPayloadsOfEverySizeNeverPostWhenRefused) {
    // Each handled command with payloads of every size up to past its largest structure,
    // random bytes inside; the exact-size buffers let the address sanitizer see any read
    // past the payload.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> commands = {
        {1, 101},   {2, 100},   {2, 101},   {2, 102},   {2, 103},   {2, 200},
        {3, 100},   {4, 100},   {4, 101},   {10, 100},  {11, 100},  {100, 100},
        {100, 101}, {100, 102}, {100, 104}, {100, 105}, {100, 106}, {100, 107},
        {100, 109}, {100, 110}, {101, 100}, {101, 101}, {101, 200}, {101, 300},
    };
    // The fixed start value gives the same bytes in each run, so a failing command and size can be
    // repeated.
    std::uint32_t seed = 12345;
    auto nextByte = [&seed] {
        // A linear congruential generator; unsigned arithmetic wraps, so the overflow is well
        // defined. The byte is taken from bits 16 to 23 because the low bits repeat after short
        // periods.
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(seed >> 16);
    };
    // The order matters for the scene: the option of the one accepted size, two bytes, leaves its
    // random status behind for the 101/101 payloads that come next.
    for (const auto& [main, sub] : commands) {
        for (std::size_t size = 0; size <= 520; ++size) {
            Bytes payload(size);
            for (std::uint8_t& byte : payload) byte = nextByte();
            recorder.posts.clear();
            const bool accepted = feed(main, sub, payload);
            // Accepted random data may lead to one post or none, but a single message must not
            // post twice.
            EXPECT_LE(recorder.posts.size(), 1u) << main << "/" << sub << " size " << size;
            if (!accepted) {
                EXPECT_TRUE(recorder.posts.empty()) << main << "/" << sub << " size " << size;
            }
        }
    }
}

TEST_F(RoomClientReponseTest, SceneStructureFollowsTheLastOption) {
    struct Step {
        const char* name;
        std::uint16_t sub;
        Bytes payload;
        bool accepted;
        const char* event;
    };
    // The steps share one handler and build on each other: 72 bytes are an idle scene at first,
    // are refused after option 101, and are an idle scene again after option 0. Under status 50
    // the size is not judged, so 13 bytes pass without a post.
    const std::vector<Step> steps = {
        {"scene before any option is an idle table", 101, zeros(72), true, EVENT_GAME_SCENE},
        {"idle scene of the wrong size", 101, zeros(460), false, nullptr},
        {"option: playing", 100, Bytes{101, 1}, true, nullptr},
        {"play scene", 101, zeros(460), true, EVENT_GAME_PLAY},
        {"play scene of the wrong size", 101, zeros(72), false, nullptr},
        {"option: status 50", 100, Bytes{50, 0}, true, nullptr},
        {"scene of another status is ignored", 101, zeros(13), true, nullptr},
        {"option: idle", 100, Bytes{0, 0}, true, nullptr},
        {"idle scene again", 101, zeros(72), true, EVENT_GAME_SCENE},
    };
    for (const Step& s : steps) {
        recorder.posts.clear();
        EXPECT_EQ(feed(101, s.sub, s.payload), s.accepted) << s.name;
        const std::vector<std::string> expected =
            s.event ? std::vector<std::string>{s.event} : std::vector<std::string>{};
        EXPECT_EQ(recorder.names(), expected) << s.name;
    }
    // The last step's option was {0, 0}. The first byte sets the status and the second what
    // isLookon() returns, so {101, 1} below changes both.
    EXPECT_FALSE(handler->isLookon());
    EXPECT_TRUE(feed(101, 100, Bytes{101, 1}));
    EXPECT_EQ(handler->getGameStatus(), 101);
    EXPECT_TRUE(handler->isLookon());
}

TEST_F(RoomClientReponseTest, UserMessagesFillOnlyTheirFields) {
    // Neighbouring numbers differ, 31 and 32 for instance, so a value read from the wrong offset
    // does not pass by chance.
    WireBytes come(96);
    come.u16(0, 5).u32(4, 31).u32(8, 32).text(12, UTF8ToGBK("小明")).u8(44, 1);
    come.u16(46, 8).u16(48, 2).u8(50, 3).u32(56, 1500);
    ASSERT_TRUE(feed(2, 100, come.bytes()));
    auto* user = recorder.last<GlobalUserData>(EVENT_USER_COME);
    ASSERT_NE(user, nullptr);
    EXPECT_STREQ(user->szName, "小明");
    EXPECT_EQ(user->dwUserID, 31u);
    EXPECT_EQ(user->wTableID, 8);
    EXPECT_EQ(user->cbUserStatus, 3);
    EXPECT_EQ(user->UserScore.lGold, 1500);

    ASSERT_TRUE(feed(2, 101, WireBytes(12).u32(0, 31).u16(4, 9).u16(6, 1).u8(8, 2).bytes()));
    auto* status = recorder.last<GlobalUserData>(EVENT_USER_STATUS);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->dwUserID, 31u);
    EXPECT_EQ(status->wTableID, 9);
    EXPECT_EQ(status->wChairID, 1);
    EXPECT_EQ(status->cbUserStatus, 2);
    // The earlier message for user 31 had a name and 1500 gold. Their absence here shows that a
    // status is posted in a record of its own, with the fields it lacks left at their defaults.
    EXPECT_STREQ(status->szName, "");
    EXPECT_EQ(status->UserScore.lGold, 0);

    WireBytes score(52);
    // The user id is at offset 4, so 31 must be taken and not the 77 in front of it. Experience
    // fills the last four of the 52 bytes.
    score.u32(0, 77).u32(4, 31).u32(12, 2000).u32(48, 9000);
    ASSERT_TRUE(feed(2, 102, score.bytes()));
    auto* scored = recorder.last<GlobalUserData>(EVENT_USER_SCORE);
    ASSERT_NE(scored, nullptr);
    EXPECT_EQ(scored->dwUserID, 31u);
    EXPECT_EQ(scored->UserScore.lGold, 2000);
    EXPECT_EQ(scored->UserScore.lExperience, 9000);
    // A score message has no table or chair, so both stay at 0xFFFF. A zero would be wrong, since
    // it is the number of the first table.
    EXPECT_EQ(scored->wTableID, 0xFFFF);
    EXPECT_EQ(scored->wChairID, 0xFFFF);
}

TEST_F(RoomClientReponseTest, ShortSitFailureReadsAsZeroFilled) {
    const std::string reason = UTF8ToGBK("金币不足");
    // Only the eight bytes of the text arrive, without a NUL. The rest of the 257-byte structure
    // counts as zero, which ends the text and leaves cbLackGold, the last byte, at 0.
    ASSERT_TRUE(feed(2, 103, Bytes(reason.begin(), reason.end())));
    auto* failed = recorder.last<GameSitFailed>(EVENT_SIT_FAILED);
    ASSERT_NE(failed, nullptr);
    EXPECT_STREQ(failed->szDescribe, "金币不足");
    EXPECT_EQ(failed->cbLackGold, 0);

    ASSERT_TRUE(feed(2, 104, WireBytes(257).u8(256, 1).bytes()));
    EXPECT_EQ(recorder.last<GameSitFailed>(EVENT_SIT_FAILED)->cbLackGold, 1);
}

TEST_F(RoomClientReponseTest, TableListsAreNumberedFromZero) {
    // The count 3 is followed by two bytes per table, lock and then play. Table 0 has 1, 0, table
    // 1 has 0, 1 and table 2 has 9, 9: a value other than 1 also counts as true. The message holds
    // no ids, so they come from the position.
    ASSERT_TRUE(feed(4, 100, WireBytes(8).u16(0, 3).u8(2, 1).u8(5, 1).u8(6, 9).u8(7, 9).bytes()));
    auto* tables = recorder.last<TableStatusList>(EVENT_TABLE_INFO);
    ASSERT_NE(tables, nullptr);
    ASSERT_EQ(tables->count(), 3u);
    const bool expected[3][2] = {{true, false}, {false, true}, {true, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tables->at(i)->wTableID, i);
        EXPECT_EQ(tables->at(i)->bTableLock, expected[i][0]) << i;
        EXPECT_EQ(tables->at(i)->bPlayStatus, expected[i][1]) << i;
    }
    // A count of zero still posts, with an empty list and not a null object.
    ASSERT_TRUE(feed(4, 100, headed(2, 0)));
    EXPECT_TRUE(recorder.last<TableStatusList>(EVENT_TABLE_INFO)->empty());

    // Eight bytes per entry, the kind at 0 and the count at 4, so the second entry has 303 at 8
    // and 40 at 12.
    ASSERT_TRUE(
        feed(11, 100, WireBytes(16).u16(0, 302).u32(4, 12).u16(8, 303).u32(12, 40).bytes()));
    auto* counts = recorder.last<ServerOnLineCountList>(EVENT_SERVER_ONLINECOUNT);
    ASSERT_NE(counts, nullptr);
    ASSERT_EQ(counts->count(), 2u);
    EXPECT_EQ(counts->at(1)->wKindID, 303);
    EXPECT_EQ(counts->at(1)->dwOnLineCount, 40u);
}

TEST_F(RoomClientReponseTest, SystemMessageTextEndsWithinItsLength) {
    struct Case {
        const char* name;
        std::string gbkText;  // the wMessageLength bytes of content
        std::string expected;
    };
    const std::string notice = UTF8ToGBK("系统维护");
    // The last of the wMessageLength bytes is given up for the end of the text, whatever it holds:
    // "!" vanishes and a single "x" leaves nothing. An earlier NUL ends the text sooner. The
    // length 5 is passed because the literal itself contains a NUL.
    const std::vector<Case> cases = {
        {"terminated", notice + '\0', "系统维护"},
        {"last byte taken as the end", notice + "!", "系统维护"},
        {"NUL inside", std::string("ab\0cd", 5), "ab"},
        {"one byte", "x", ""},
    };
    for (const Case& c : cases) {
        WireBytes bytes(4 + c.gbkText.size());
        bytes.u16(0, 0x0002)
            .u16(2, static_cast<std::uint16_t>(c.gbkText.size()))
            .text(4, c.gbkText);
        ASSERT_TRUE(feed(10, 100, bytes.bytes())) << c.name;
        auto* message = recorder.last<GameMessage>(EVENT_ROOM_SYSTEM_MESSAGE);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(std::string(message->szContent), c.expected) << c.name;
        EXPECT_EQ(message->wMessageType, 0x0002);
        // The record keeps the length from the wire, in GBK bytes, not that of the converted text.
        EXPECT_EQ(message->wMessageLength, c.gbkText.size());
    }

    // A text longer than the record's field is cut to whole characters with its NUL.
    std::string longText;
    for (int i = 0; i < 600; ++i) longText += "\xC4\xE3";
    // The extra byte stays zero and is the NUL counted in the length, so no character is lost to
    // the terminator.
    WireBytes bytes(4 + longText.size() + 1);
    bytes.u16(2, static_cast<std::uint16_t>(longText.size() + 1)).text(4, longText);
    // 101/300 has the same layout as 10/100 and posts the same event.
    ASSERT_TRUE(feed(101, 300, bytes.bytes()));
    const std::string content = recorder.last<GameMessage>(EVENT_ROOM_SYSTEM_MESSAGE)->szContent;
    // The 600 two-byte GBK characters would take 1800 bytes in UTF-8, three each. 341 of them make
    // 1023, which with the NUL is 1024.
    EXPECT_EQ(content.size(), 341u * 3);
}

TEST_F(RoomClientReponseTest, LogonRefusalTextEndsAtThePayloadEnd) {
    const std::string refusal = UTF8ToGBK("房间已满");
    Bytes payload = WireBytes(4).u32(0, 2).bytes();
    payload.insert(payload.end(), refusal.begin(), refusal.end());
    // '#' stands where a NUL belongs and is dropped, so the eight text bytes before it remain
    // whole.
    payload.push_back('#');
    ASSERT_TRUE(feed(1, 101, payload));
    auto* text = recorder.last<TextObject>(EVENT_LOGON_ERROR);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "房间已满");
}

}  // namespace
