/*
 * Checks that the client's records hold what the room's fixed-layout structures carried. Most
 * tests write values at literal byte offsets, read the bytes as the wire structure and build a
 * record from it, so a moved field shows as a wrong value. Names and chat arrive in GBK and are
 * kept in UTF-8, and texts that fill their field are cut to leave room for a NUL. The records are
 * reference counted, so each one created here is adopted by a RefPtr.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Classes/platform/GameMessage.h"
#include "Classes/platform/GameServerInfo.h"
#include "Classes/platform/GameSitFailed.h"
#include "Classes/platform/GameStatusFree.h"
#include "Classes/platform/GameStatusPlay.h"
#include "Classes/platform/GameUserChat.h"
#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/ServerOnLineCount.h"
#include "Classes/platform/TableStatusInfo.h"
#include "engine/core/RefPtr.h"
#include "tests/platform/WireBytes.h"

namespace {

// Two bytes a character here, three in UTF-8: these 4 bytes become 6, so a converted text can
// outgrow its field.
const std::string kNiHaoGbk = "\xC4\xE3\xBA\xC3";  // 你好

// A user as the room server sends it, filled at the protocol's offsets.
WireBytes userInfoBytes() {
    // The structure ends after its scores: 52 + 11 * 4 = 96. The name field takes the 32 bytes
    // from 12 to 44, where the gender follows directly.
    WireBytes bytes(96);
    bytes.u16(0, 7).u32(4, 100234).u32(8, 5551).text(12, kNiHaoGbk);
    bytes.u8(44, 2).u8(45, 9).u16(46, 12).u16(48, 1).u8(50, 5);
    // Each score gets its own value, so a shifted or swapped field can be told apart: lGold is at
    // index 1 and must read 1001.
    for (int i = 0; i < 11; ++i) bytes.u32(52 + 4 * i, 1000 + i);
    return bytes;
}

TEST(GlobalUserDataTest, EmptyRecordHasNoTableOrChair) {
    auto user = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
    // No seat is 0xFFFF and not 0, because 0 is a valid chair.
    EXPECT_EQ(user->wTableID, 0xFFFF);
    EXPECT_EQ(user->wChairID, 0xFFFF);
    EXPECT_EQ(user->dwUserID, 0u);
    EXPECT_STREQ(user->szName, "");
    EXPECT_STREQ(user->szPassword, "");
    EXPECT_EQ(user->UserScore.lGold, 0);
}

TEST(GlobalUserDataTest, BuiltFromTheWireFormWithItsNameInUtf8) {
    const auto info = userInfoBytes().as<tagPhoneUserInfoHead>();
    auto user = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData(&info));
    EXPECT_EQ(user->wFaceID, 7);
    EXPECT_EQ(user->dwUserID, 100234u);
    EXPECT_EQ(user->dwUserNumber, 5551u);
    EXPECT_STREQ(user->szName, "你好");
    EXPECT_EQ(user->cbGender, 2);
    EXPECT_EQ(user->cbUserAttr, 9);
    EXPECT_EQ(user->wTableID, 12);
    EXPECT_EQ(user->wChairID, 1);
    EXPECT_EQ(user->cbUserStatus, 5);
    EXPECT_EQ(user->UserScore.lReserved0, 1000);
    EXPECT_EQ(user->UserScore.lGold, 1001);
    EXPECT_EQ(user->UserScore.lWinCount, 1006);
    EXPECT_EQ(user->UserScore.lExperience, 1010);
    // The wire form carries no password, so the record's stays empty.
    EXPECT_STREQ(user->szPassword, "");
}

TEST(GlobalUserDataTest, FullNameFieldIsCutToWholeCharactersWithItsNul) {
    // 16 GBK characters fill the 32-byte field with no NUL; in UTF-8 they need 48 bytes,
    // of which 10 whole characters (30 bytes) fit the record's 31.
    WireBytes bytes = userInfoBytes();
    std::string name;
    for (int i = 0; i < 16; ++i) name += "\xC4\xE3";
    bytes.text(12, name);
    const auto info = bytes.as<tagPhoneUserInfoHead>();
    auto user = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData(&info));
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += "你";
    EXPECT_EQ(std::string(user->szName), expected);
    // The gender lies right behind the filled name field (12 + 32 = 44), so it shows that the long
    // name disturbed nothing after it.
    EXPECT_EQ(user->cbGender, 2);
}

TEST(GlobalUserDataTest, AssignmentCopiesEveryFieldButNotTheReferenceCount) {
    const auto info = userInfoBytes().as<tagPhoneUserInfoHead>();
    auto source = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData(&info));
    // 32 hex digits, the length of an MD5 digest, plus the NUL: the field must hold at least 33
    // bytes.
    std::strcpy(source->szPassword, "0123456789abcdef0123456789abcdef");
    // Raises the source's count to 2, so a count copied by the assignment would differ from the 1
    // expected of the copy.
    source->retain();
    auto copy = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
    *copy = *source;
    EXPECT_EQ(copy->getReferenceCount(), 1u);
    EXPECT_EQ(std::memcmp(&copy->UserScore, &source->UserScore, sizeof(tagUserScore)), 0);
    EXPECT_STREQ(copy->szName, "你好");
    EXPECT_STREQ(copy->szPassword, source->szPassword);
    EXPECT_EQ(copy->dwUserNumber, 5551u);
    EXPECT_EQ(copy->wTableID, 12);
    EXPECT_EQ(copy->cbUserAttr, 9);
    // Gives back the extra reference; without this the record would outlive its RefPtr.
    source->release();
}

TEST(GlobalUserDataTest, TakesTheRoomsNewsOfTheSameUserButKeepsWhoItIs) {
    const auto info = userInfoBytes().as<tagPhoneUserInfoHead>();
    const auto news = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData(&info));
    // Face and name now differ from those of the own record, as the number does already (5551
    // against 77), so taking any of them over would show.
    news->wFaceID = 40;
    std::snprintf(news->szName, sizeof news->szName, "%s", "别人");
    // Builds a new record for each of the two updates, so that the first cannot hide what the
    // second leaves out.
    auto own = [] {
        auto record = tw::RefPtr<GlobalUserData>::adopt(new GlobalUserData());
        record->wFaceID = 3;
        record->dwUserID = 100234;
        record->dwUserNumber = 77;
        std::snprintf(record->szName, sizeof record->szName, "%s", "我");
        std::snprintf(record->szPassword, sizeof record->szPassword, "%s", "digest");
        return record;
    };

    // A status change: the seat and the status only.
    auto seated = own();
    seated->takeSeat(*news);
    EXPECT_EQ(seated->wTableID, 12);
    EXPECT_EQ(seated->wChairID, 1);
    EXPECT_EQ(seated->cbUserStatus, 5);
    // The news carries 2, 9 and 1001 here; the zeros of a new record show that takeSeat left these
    // fields alone.
    EXPECT_EQ(seated->cbGender, 0);
    EXPECT_EQ(seated->cbUserAttr, 0);
    EXPECT_EQ(seated->UserScore.lGold, 0);

    // The user coming in: the seat, the status, gender, attribute and scores too.
    auto come = own();
    come->takeRoomRecord(*news);
    EXPECT_EQ(come->wTableID, 12);
    EXPECT_EQ(come->wChairID, 1);
    EXPECT_EQ(come->cbUserStatus, 5);
    EXPECT_EQ(come->cbGender, 2);
    EXPECT_EQ(come->cbUserAttr, 9);
    EXPECT_EQ(std::memcmp(&come->UserScore, &news->UserScore, sizeof(tagUserScore)), 0);

    // Neither update may touch who the user is or the stored password, which the news has empty.
    for (const GlobalUserData* record : {seated.get(), come.get()}) {
        EXPECT_EQ(record->wFaceID, 3);
        EXPECT_EQ(record->dwUserID, 100234u);
        EXPECT_EQ(record->dwUserNumber, 77u);
        EXPECT_STREQ(record->szName, "我");
        EXPECT_STREQ(record->szPassword, "digest");
    }
}

TEST(GameServerInfoTest, CopiesTheEntryAndConvertsItsName) {
    // The address takes the 128 bytes from 16 to 144 and the name the 32 from 148 to the end at
    // 180.
    WireBytes bytes(180);
    bytes.u16(0, 1).u16(2, 302).u16(4, 17).u16(6, 4).u16(8, 7702).u32(12, 99);
    bytes.text(16, "room.example.org").u32(144, 345).text(148, kNiHaoGbk);
    const auto entry = bytes.as<tagGameServer>();
    auto server = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo(&entry));
    EXPECT_EQ(server->wReserved1, 1);
    EXPECT_EQ(server->wKindID, 302);
    EXPECT_EQ(server->wServerID, 17);
    EXPECT_EQ(server->wReserved2, 4);
    EXPECT_EQ(server->wServerPort, 7702);
    EXPECT_EQ(server->dwReserved, 99u);
    EXPECT_STREQ(server->szServerAddr, "room.example.org");
    EXPECT_EQ(server->dwOnLineCount, 345u);
    EXPECT_STREQ(server->szServerName, "你好");
}

TEST(GameServerInfoTest, FullAddressFieldKeepsItsNul) {
    WireBytes bytes(180);
    // Fills the address field without a NUL and puts letters in the count behind it, so reading
    // past the field would add 'A's to the text.
    bytes.text(16, std::string(128, 'h')).u32(144, 0x41414141);
    const auto entry = bytes.as<tagGameServer>();
    auto server = tw::RefPtr<GameServerInfo>::adopt(new GameServerInfo(&entry));
    EXPECT_EQ(std::string(server->szServerAddr), std::string(127, 'h'));
}

TEST(RoomRecordsTest, ChatTakesAtMostItsCarriedLength) {
    struct Case {
        const char* name;
        std::uint16_t length;
        std::string text;
        std::string expected;
    };
    // The length counts GBK bytes, not characters: 2 keeps one character of the two, and 0 keeps
    // nothing although text is there. 128 fills the field, so the last character gives way to the
    // NUL.
    const std::vector<Case> cases = {
        {"converted", 5, kNiHaoGbk, "你好"},
        {"length stops before the text's end", 2, kNiHaoGbk, "你"},
        {"no NUL in a full field", 128, std::string(128, 'z'), std::string(127, 'z')},
        {"empty", 0, "abc", ""},
    };
    for (const Case& c : cases) {
        WireBytes bytes(144);
        bytes.u16(0, c.length).u32(4, 3).u32(8, 11).u32(12, 22).text(16, c.text);
        const auto wire = bytes.as<CMD_GF_UserChat>();
        auto chat = tw::RefPtr<GameUserChat>::adopt(new GameUserChat(&wire));
        EXPECT_EQ(std::string(chat->szChatMessage), c.expected) << c.name;
        // The length stays as it was sent and does not describe the converted text: 5 beside 6
        // bytes of UTF-8, 128 beside 127 characters. Use the NUL to find the end.
        EXPECT_EQ(chat->wChatLength, c.length);
        EXPECT_EQ(chat->dwReserved, 3u);
        EXPECT_EQ(chat->dwSendUserID, 11u);
        EXPECT_EQ(chat->dwTargetUserID, 22u);
    }
}

TEST(RoomRecordsTest, SitFailureConvertsItsReasonAndKeepsTheGoldFlag) {
    WireBytes bytes(257);
    // The reason fills its 256 bytes without a NUL and the flag follows at once, so a read past
    // the field would pick up the 1.
    bytes.text(0, std::string(256, 'r')).u8(256, 1);
    const auto wire = bytes.as<CMD_GR_SitFailed>();
    auto failed = tw::RefPtr<GameSitFailed>::adopt(new GameSitFailed(&wire));
    EXPECT_EQ(std::string(failed->szDescribe), std::string(255, 'r'));
    EXPECT_EQ(failed->cbLackGold, 1);
}

TEST(RoomRecordsTest, SmallRecordsCopyTheirFields) {
    // `const auto` keeps a copy, so the structure outlives the temporary bytes it was read from.
    const auto online = WireBytes(8).u16(0, 302).u32(4, 4321).as<tagOnLineCountInfo>();
    auto count = tw::RefPtr<ServerOnLineCount>::adopt(new ServerOnLineCount(&online));
    EXPECT_EQ(count->wKindID, 302);
    EXPECT_EQ(count->dwOnLineCount, 4321u);

    // The play status is sent as 7 and not 1: any non-zero byte must count as true.
    const auto status = WireBytes(4).u16(0, 9).u8(2, 0).u8(3, 7).as<CMD_GR_TableStatus>();
    auto table = tw::RefPtr<TableStatusInfo>::adopt(new TableStatusInfo(&status));
    EXPECT_EQ(table->wTableID, 9);
    EXPECT_FALSE(table->bTableLock);
    EXPECT_TRUE(table->bPlayStatus);

    CMD_GF_Message message{};
    message.wMessageType = 0x2001;
    message.wMessageLength = 40;
    // No NUL in the whole field. The record still ends its text, and unlike the chat record it
    // does not cut it to the length: 1023 characters stay although the length says 40.
    std::memset(message.szContent, 'm', sizeof(message.szContent));
    auto text = tw::RefPtr<GameMessage>::adopt(new GameMessage(&message));
    EXPECT_EQ(text->wMessageType, 0x2001);
    EXPECT_EQ(text->wMessageLength, 40);
    EXPECT_EQ(std::string(text->szContent), std::string(1023, 'm'));
}

TEST(RoomRecordsTest, IdleSceneCopiesItsFields) {
    // Five rows of three 32-bit values follow the 12 bytes of single fields: 12 + 15 * 4 = 72. The
    // last one, [4][2], is number 14 and sits at 12 + 14 * 4 = 68.
    WireBytes bytes(72);
    bytes.u32(0, 0xA0B0C0D0).u16(4, 0x1234).u8(6, 1).u8(7, 0).u8(8, 1).u8(9, 0x33).u8(10, 1);
    // 0xEE marks a filler byte ahead of the 32-bit values; it must not turn up in a field.
    bytes.u8(11, 0xEE).u32(12, 77).u32(68, 88);
    const auto wire = bytes.as<CMD_S_StatusFree>();
    auto scene = tw::RefPtr<GameStatusFree>::adopt(new GameStatusFree(&wire));
    EXPECT_EQ(scene->dwReserved, 0xA0B0C0D0u);
    EXPECT_EQ(scene->wReserved1, 0x1234);
    EXPECT_EQ(scene->bTrustee[0], 1);
    EXPECT_EQ(scene->bTrustee[1], 0);
    EXPECT_EQ(scene->bTrustee[2], 1);
    EXPECT_EQ(scene->cbReserved, 0x33);
    EXPECT_EQ(scene->cbPiaoEnabled, 1);
    EXPECT_EQ(scene->lReservedData[0][0], 77);
    EXPECT_EQ(scene->lReservedData[4][2], 88);
}

TEST(RoomRecordsTest, PlaySceneReadsEveryFieldAtItsOffset) {
    // The tests below pick the first and last element of an array where they can, since a wrong
    // row length moves the last one. The structure ends with 15 values of 4 bytes from 400 on,
    // hence 460.
    WireBytes bytes(460);
    bytes.u16(4, 2).u16(6, 1).u8(8, 0x15).u8(9, 0x08).u8(10, 40).u8(11, 1).u8(13, 1);
    bytes.u8(15, 1).u16(16, 0xFFFF).u8(18, 0x29).u8(19, 3).u8(20, 2).u8(21, 60);
    // Discards are 60 slots for each of three chairs from 22 on: chair 1 starts at 82, and [2][59]
    // is slot 179, at 201.
    bytes.u8(22, 0x11).u8(22 + 60, 0x12).u8(22 + 179, 0x37);
    // The hand has 14 slots, 203 to 216, although 13 cards are counted; the last slot is copied
    // whatever the count says.
    bytes.u8(202, 13).u8(203, 0x21).u8(216, 0x36).u8(217, 0x19);
    bytes.u8(218, 1).u8(220, 4).u8(221, 0xEE);
    // Chair 0's first meld and chair 2's last one, in the meld wire form.
    bytes.u8(222, 0x08).u8(223, 0x13).u8(224, 1).u16(226, 2).text(228, "\x13\x13\x13\x00");
    // A meld takes 10 bytes and each chair has four, so [2][3] is number 11 and starts 110 bytes
    // in. Its provider is at +4 and its fourth card at +9, which gives 114 and 119.
    bytes.u8(222 + 110, 0x10).u16(222 + 114, 1).u8(222 + 119, 0x35);
    // The twelve melds end at 222 + 120 = 342; the ten marked bytes up to 352 belong to no field
    // checked here.
    bytes.text(342, std::string(10, '\xEE'));
    // Shown cards are 14 slots a chair from 358 on, so [2][13] is 2 * 14 + 13 = 41 slots in.
    bytes.u8(352, 1).u8(354, 1).u8(355, 5).u8(357, 14).u8(358, 0x31).u8(358 + 41, 0x32);
    // All bits set must read back as -1, which shows that these values are signed.
    bytes.u32(400, 0xFFFFFFFF).u32(456, 5);
    const auto wire = bytes.as<CMD_S_StatusPlay>();
    auto scene = tw::RefPtr<GameStatusPlay>::adopt(new GameStatusPlay(&wire));
    EXPECT_EQ(scene->wBankerUser, 2);
    EXPECT_EQ(scene->wCurrentUser, 1);
    EXPECT_EQ(scene->cbActionCard, 0x15);
    EXPECT_EQ(scene->cbActionMask, 0x08);
    EXPECT_EQ(scene->cbLeftCardCount, 40);
    EXPECT_EQ(scene->bTrustee[0], 1);
    EXPECT_EQ(scene->bTrustee[2], 1);
    EXPECT_EQ(scene->cbPiaoEnabled, 1);
    EXPECT_EQ(scene->wOutCardUser, 0xFFFF);
    EXPECT_EQ(scene->cbOutCardData, 0x29);
    EXPECT_EQ(scene->cbDiscardCount[2], 60);
    EXPECT_EQ(scene->cbDiscardCard[0][0], 0x11);
    EXPECT_EQ(scene->cbDiscardCard[1][0], 0x12);
    EXPECT_EQ(scene->cbDiscardCard[2][59], 0x37);
    EXPECT_EQ(scene->cbCardCount, 13);
    EXPECT_EQ(scene->cbCardData[0], 0x21);
    EXPECT_EQ(scene->cbCardData[13], 0x36);
    EXPECT_EQ(scene->cbSendCardData, 0x19);
    EXPECT_EQ(scene->cbWeaveCount[0], 1);
    EXPECT_EQ(scene->cbWeaveCount[2], 4);
    EXPECT_EQ(scene->WeaveItemArray[0][0].cbWeaveKind, 0x08);
    EXPECT_EQ(scene->WeaveItemArray[0][0].cbCenterCard, 0x13);
    EXPECT_EQ(scene->WeaveItemArray[0][0].cbPublicCard, 1);
    EXPECT_EQ(scene->WeaveItemArray[0][0].wProvideUser, 2);
    EXPECT_EQ(scene->WeaveItemArray[0][0].cbCardData[2], 0x13);
    EXPECT_EQ(scene->WeaveItemArray[2][3].cbWeaveKind, 0x10);
    EXPECT_EQ(scene->WeaveItemArray[2][3].wProvideUser, 1);
    EXPECT_EQ(scene->WeaveItemArray[2][3].cbCardData[3], 0x35);
    EXPECT_EQ(scene->cbMingFlag[0], 1);
    EXPECT_EQ(scene->cbMingFlag[1], 0);
    EXPECT_EQ(scene->cbMingCardCount[0], 5);
    EXPECT_EQ(scene->cbMingCardCount[2], 14);
    EXPECT_EQ(scene->cbMingCardData[0][0], 0x31);
    EXPECT_EQ(scene->cbMingCardData[2][13], 0x32);
    EXPECT_EQ(scene->lReservedData[0][0], -1);
    EXPECT_EQ(scene->lReservedData[4][2], 5);
}

}  // namespace
