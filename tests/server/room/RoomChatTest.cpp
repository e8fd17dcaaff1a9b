#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/RoomMessages.h"
#include "Classes/platform/TableFrameMessages.h"
#include "server/login/GbkText.h"
#include "tests/server/room/RawRoomTest.h"

// Chat on both backends, through plain sockets: a line of a player without a seat goes to the
// whole room, a seated player's to its table alone, each as the sender's own line; a chat the
// field cannot hold is dropped with the connection kept, and one that breaks its own framing
// closes the sender's connection only.

namespace {

using Bytes = std::vector<std::uint8_t>;

// A chat as the room client sends it: the head, then `wChatLength` bytes of text field.
Bytes chatPayload(const Bytes& field, WORD wChatLength) {
    CMD_GF_UserChat chat{};
    chat.wChatLength = wChatLength;
    Bytes payload(CHAT_HEAD_SIZE);
    std::memcpy(payload.data(), &chat, CHAT_HEAD_SIZE);
    payload.insert(payload.end(), field.begin(), field.end());
    return payload;
}

// The whole 128-byte field with the GBK form of `utf8` and its end, as the game sends a line.
Bytes lineField(const std::string& utf8) {
    Bytes field(sizeof(CMD_GF_UserChat::szChatMessage), 0);
    tw::server::GbkText::toField(utf8, reinterpret_cast<char*>(field.data()), field.size());
    return field;
}

class RoomChatTest : public RawRoomTest {
  protected:
    struct Member {
        Player player;
        std::unique_ptr<RawClient> client;
        // Every chat line this member was sent, as "SENDER-ID:TEXT", in order.
        std::vector<std::string> heard;
    };

    Member join(const std::string& name, Place place) {
        Member member{registerPlayer(name), nullptr, {}};
        member.client = logOn(member.player);
        EXPECT_TRUE(member.client);
        if (member.client && place.first != INVALID_TABLE) {
            EXPECT_TRUE(sitAt(*member.client, member.player, place));
        }
        return member;
    }

    static void say(Member& speaker, const std::string& utf8) {
        EXPECT_TRUE(speaker.client->sendPacket(MDM_GF_FRAME, SUB_GF_USER_CHAT,
                                               chatPayload(lineField(utf8), 128)));
    }

    // Reads the member's packets until one satisfies `wanted`, noting every chat line on the
    // way (the one wanted too).
    template <class Wanted>
    bool readNoting(Member& member, Wanted wanted) {
        return readUntil(*member.client,
                         [&](const RawClient::Packet& packet) {
                             if (const auto line = chatLineOf(packet))
                                 member.heard.push_back(*line);
                             return wanted(packet);
                         })
            .has_value();
    }

    // Reads until the line `sender:utf8` has come under the main command `wMainCmdID`.
    bool hears(Member& member, const Member& sender, const std::string& utf8, WORD wMainCmdID) {
        const std::string wanted = std::to_string(sender.player.dwUserID) + ":" + utf8;
        return readNoting(member, [&](const RawClient::Packet& packet) {
            return packet.Command.wMainCmdID == wMainCmdID && chatLineOf(packet) == wanted;
        });
    }

    // Reads until the table hears that `leaver` has left it.
    bool hearsLeave(Member& member, const Member& leaver) {
        return readNoting(member, [&](const RawClient::Packet& packet) {
            return isLeavingTheTable(packet, leaver.player.dwUserID);
        });
    }

    static bool isLeavingTheTable(const RawClient::Packet& packet, DWORD dwUserID) {
        const auto status = userStatusOf(packet);
        return status && status->dwUserID == dwUserID && status->wTableID == INVALID_TABLE;
    }

    // "SENDER-ID:TEXT" of a relayed chat, or none for any other packet.
    static std::optional<std::string> chatLineOf(const RawClient::Packet& packet) {
        const bool bRoom = packet.Command.wMainCmdID == MDM_GR_USER &&
                           packet.Command.wSubCmdID == SUB_GR_USER_CHAT;
        const bool bTable = packet.Command.wMainCmdID == MDM_GF_FRAME &&
                            packet.Command.wSubCmdID == SUB_GF_USER_CHAT;
        if (!(bRoom || bTable)) return std::nullopt;
        CMD_GF_UserChat chat{};
        EXPECT_EQ(packet.Payload.size(), sizeof(chat));
        std::memcpy(&chat, packet.Payload.data(), std::min(packet.Payload.size(), sizeof(chat)));
        const auto text =
            tw::server::GbkText::fieldToUtf8(chat.szChatMessage, sizeof(chat.szChatMessage));
        return std::to_string(chat.dwSendUserID) + ":" + text.value_or("<not GBK>");
    }
};

}  // namespace

TEST_P(RoomChatTest, ALineReachesTheRoomWithoutASeatAndOnlyTheTableFromOne) {
    constexpr std::size_t kMembers = 4;
    Member members[kMembers] = {join("甲", {0, 0}), join("乙", {0, 1}), join("丙", {1, 0}),
                                join("丁", kNowhere)};
    for (const Member& member : members) ASSERT_TRUE(member.client);
    enum { A, B, C, D };
    const struct {
        int speaker;
        const char* text;
        std::vector<int> hearers;
        WORD wMainCmdID;  // the room's chat, or the table's
    } lines[] = {
        {D, "有人吗", {A, B, C, D}, MDM_GR_USER},
        {A, "大家好", {A, B}, MDM_GF_FRAME},
        {C, "二号桌三缺二", {C}, MDM_GF_FRAME},
        {B, "快点出牌", {A, B}, MDM_GF_FRAME},
    };
    std::vector<std::string> expected[kMembers];
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        say(members[line.speaker], line.text);
        for (int hearer : line.hearers) {
            EXPECT_TRUE(hears(members[hearer], members[line.speaker], line.text, line.wMainCmdID))
                << "hearer " << hearer;
            expected[hearer].push_back(std::to_string(members[line.speaker].player.dwUserID) + ":" +
                                       line.text);
        }
    }
    // A last line to the whole room: what each member heard before it is all it ever heard.
    say(members[D], "散了");
    for (std::size_t i = 0; i < kMembers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(hears(members[i], members[D], "散了", MDM_GR_USER));
        expected[i].push_back(std::to_string(members[D].player.dwUserID) + ":散了");
        EXPECT_EQ(members[i].heard, expected[i]);
    }
}

TEST_P(RoomChatTest, AChatTheFieldCannotHoldIsDroppedAndOneThatBreaksItsFramingClosesTheSender) {
    Member listener = join("听众", {0, 0});
    ASSERT_TRUE(listener.client);
    // A lead byte of a two-byte GBK character with nothing after it.
    Bytes cutCharacter = lineField("好好");
    cutCharacter[3] = 0;
    const struct {
        const char* name;
        Bytes payload;
        bool bClosed;
    } cases[] = {
        {"a text filling the field with no end", chatPayload(Bytes(128, 'a'), 128), false},
        {"a text cut inside a character", chatPayload(cutCharacter, 128), false},
        {"an empty text", chatPayload(Bytes(128, 0), 128), false},
        {"a chat longer than the field", chatPayload(Bytes(200, 'a'), 200), true},
        {"a length the size does not match", chatPayload(lineField("你好"), 100), true},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Member speaker = join("说话人" + std::to_string(++nCase), {0, 1});
        ASSERT_TRUE(speaker.client);
        ASSERT_TRUE(speaker.client->sendPacket(MDM_GF_FRAME, SUB_GF_USER_CHAT, c.payload));
        listener.heard.clear();
        if (c.bClosed) {
            EXPECT_TRUE(speaker.client->waitClosed());
            ASSERT_TRUE(hearsLeave(listener, speaker));
        }
        // The next line at the table arrives, and no chat came before it.
        Member& next = c.bClosed ? listener : speaker;
        const std::string after = "后来的话" + std::to_string(nCase);
        say(next, after);
        EXPECT_TRUE(hears(listener, next, after, MDM_GF_FRAME));
        EXPECT_EQ(listener.heard,
                  std::vector<std::string>{std::to_string(next.player.dwUserID) + ":" + after});
        // The speaker goes; its seat is free again before the next one sits down.
        if (!c.bClosed) {
            speaker.client.reset();
            ASSERT_TRUE(hearsLeave(listener, speaker));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RoomChatTest,
                         testing::Values(TestDatabase::Backend::Sqlite,
                                         TestDatabase::Backend::Postgres),
                         [](const auto& info) { return TestDatabase::nameOf(info.param); });
