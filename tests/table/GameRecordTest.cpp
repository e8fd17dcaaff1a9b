/*
 * Checks that the table's record objects take their fields from the right places in a server
 * message. A pattern message with distinct neighbouring bytes is built, a record is constructed
 * from it, and its fields are compared with values worked out from byte offset and seed alone. Two
 * further tests cover records made without a message and a record whose message is overwritten
 * afterwards. The records sit in a counted pointer that adopts the reference they are created
 * with.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Classes/table/GameEndInfo.h"
#include "Classes/table/GameListenCard.h"
#include "Classes/table/GameOperateNotify.h"
#include "Classes/table/GameOperateResult.h"
#include "Classes/table/GameOutCard.h"
#include "Classes/table/GameSendCard.h"
#include "Classes/table/GameStartInfo.h"
#include "Classes/table/GameUserTrustee.h"
#include "engine/core/RefPtr.h"

namespace {

// Wire bytes where byte i holds (i + seed) so that every field reads a distinct value and a
// field copied from the wrong offset shows.
template <class Message>
Message messageFromPattern(std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(sizeof(Message));
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + seed);
    Message message;
    std::memcpy(&message, bytes.data(), sizeof message);
    return message;
}

// Expected value of a two-byte field, low byte first: word(4, 1) joins bytes 5 and 6 into 0x0605.
// It holds only while offset + 1 + seed stays below 256, because the pattern wraps there and this
// sum does not.
std::uint16_t word(std::size_t offset, std::uint8_t seed) {
    return static_cast<std::uint16_t>((offset + seed) | ((offset + 1 + seed) << 8));
}

std::uint32_t dword(std::size_t offset, std::uint8_t seed) {
    // The upper half is widened before the shift, since a 16-bit operand would be promoted to int
    // and could overflow. dword(0, 1) is 0x04030201.
    return word(offset, seed) | (std::uint32_t{word(offset + 2, seed)} << 16);
}

}  // namespace

TEST(GameRecords, StartRecordReadsEveryFieldAtItsWireOffset) {
    auto message = messageFromPattern<CMD_S_GameStart>(1);
    auto record = tw::RefPtr<GameStartInfo>::adopt(new GameStartInfo(message));
    EXPECT_EQ(record->dwReserved, dword(0, 1));
    EXPECT_EQ(record->wBankerUser, word(4, 1));
    EXPECT_EQ(record->wCurrentUser, word(6, 1));
    // A one-byte field at offset n reads n + seed: offset 8 gives 9, and the 14 tiles from offset
    // 9 give 10 to 23.
    EXPECT_EQ(record->cbUserAction, 9);
    EXPECT_EQ(record->cbCardData[0], 10);
    EXPECT_EQ(record->cbCardData[13], 23);
    // The tiles end at offset 22 and a two-byte field starts on an even offset, so byte 23 is
    // padding.
    EXPECT_EQ(record->wReserved1, word(24, 1));
    EXPECT_EQ(record->wReserved2, word(26, 1));
    EXPECT_EQ(record->cbReserved[0], 29);
    EXPECT_EQ(record->cbReserved[5], 34);
    EXPECT_EQ(record->lReserved[0], static_cast<std::int32_t>(dword(36, 1)));
    EXPECT_EQ(record->lReserved[2], static_cast<std::int32_t>(dword(44, 1)));
}

TEST(GameRecords, EndRecordReadsEveryFieldAtItsWireOffset) {
    auto message = messageFromPattern<CMD_S_GameEnd>(3);
    auto record = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo(message));
    EXPECT_EQ(record->dwReserved, dword(0, 3));
    EXPECT_EQ(record->wProvideUser, word(4, 3));
    EXPECT_EQ(record->cbProvideCard, 9);
    // The per-chair arrays follow one another. Three four-byte entries take 12 bytes, so
    // dwChiHuKind starts at 8 and dwChiHuRight at 20.
    for (std::size_t chair = 0; chair < GAME_PLAYER; ++chair) {
        SCOPED_TRACE(chair);
        EXPECT_EQ(record->dwChiHuKind[chair], dword(8 + 4 * chair, 3));
        EXPECT_EQ(record->dwChiHuRight[chair], dword(20 + 4 * chair, 3));
        EXPECT_EQ(record->lGameScore[chair], static_cast<std::int32_t>(dword(32 + 4 * chair, 3)));
        EXPECT_EQ(record->lReservedScore[chair],
                  static_cast<std::int32_t>(dword(44 + 4 * chair, 3)));
        EXPECT_EQ(record->lPiaoScore[chair], static_cast<std::int32_t>(dword(56 + 4 * chair, 3)));
        EXPECT_EQ(record->cbCardCount[chair], 68 + chair + 3);
        // A chair's row is 14 bytes long: the last tile of chair 2 sits at 84 + 28 = 112 and reads
        // 115.
        EXPECT_EQ(record->cbCardData[chair][0], 71 + 14 * chair + 3);
        EXPECT_EQ(record->cbCardData[chair][13], 84 + 14 * chair + 3);
        EXPECT_EQ(record->dwChiHuSubRight[chair], dword(116 + 4 * chair, 3));
        EXPECT_EQ(record->bMingPai[chair], 128 + chair + 3);
    }
    EXPECT_EQ(record->wLeftUser, word(114, 3));
}

TEST(GameRecords, SmallRecordsReadEveryFieldAtItsWireOffset) {
    auto out =
        tw::RefPtr<GameOutCard>::adopt(new GameOutCard(messageFromPattern<CMD_S_OutCard>(5)));
    EXPECT_EQ(out->wOutCardUser, word(0, 5));
    EXPECT_EQ(out->cbOutCardData, 7);

    auto send =
        tw::RefPtr<GameSendCard>::adopt(new GameSendCard(messageFromPattern<CMD_S_SendCard>(5)));
    EXPECT_EQ(send->cbCardData, 5);
    EXPECT_EQ(send->cbActionMask, 6);
    EXPECT_EQ(send->wCurrentUser, word(2, 5));
    EXPECT_EQ(send->wSendCardUser, word(4, 5));
    // The flag keeps its raw wire byte, 6 + 5; converted to bool it would read 1.
    EXPECT_EQ(send->bTail, 11);

    auto notify = tw::RefPtr<GameOperateNotify>::adopt(
        new GameOperateNotify(messageFromPattern<CMD_S_OperateNotify>(5)));
    EXPECT_EQ(notify->wResumeUser, word(0, 5));
    EXPECT_EQ(notify->cbActionMask, 7);
    EXPECT_EQ(notify->cbActionCard, 8);
    // No byte of so short a pattern is 0 with seed 5, so these zeros show that the two flags are
    // not taken from the message.
    EXPECT_EQ(notify->bSelfTurn, 0);
    EXPECT_EQ(notify->bMultiGang, 0);

    auto result = tw::RefPtr<GameOperateResult>::adopt(
        new GameOperateResult(messageFromPattern<CMD_S_OperateResult>(5)));
    EXPECT_EQ(result->wOperateUser, word(0, 5));
    EXPECT_EQ(result->cbReserved, 7);
    EXPECT_EQ(result->wProvideUser, word(4, 5));
    EXPECT_EQ(result->cbOperateCode, 11);
    EXPECT_EQ(result->cbOperateCard[0], 12);
    EXPECT_EQ(result->cbOperateCard[2], 14);

    auto trustee = tw::RefPtr<GameUserTrustee>::adopt(
        new GameUserTrustee(messageFromPattern<CMD_S_Trustee>(5)));
    EXPECT_EQ(trustee->bTrustee, 5);
    EXPECT_EQ(trustee->wChairID, word(2, 5));

    auto listen = tw::RefPtr<GameListenCard>::adopt(
        new GameListenCard(messageFromPattern<CMD_S_ListenCard>(5)));
    EXPECT_EQ(listen->wChairID, word(0, 5));
    EXPECT_EQ(listen->cbCardCount, 7);
    EXPECT_EQ(listen->cbCardData[0], 8);
    EXPECT_EQ(listen->cbCardData[13], 21);
}

TEST(GameRecords, EmptyRecordsAreZeroAndStartWithOneReference) {
    auto start = tw::RefPtr<GameStartInfo>::adopt(new GameStartInfo);
    auto end = tw::RefPtr<GameEndInfo>::adopt(new GameEndInfo);
    auto notify = tw::RefPtr<GameOperateNotify>::adopt(new GameOperateNotify);
    // adopt takes over the reference that new created; adding another would give 2 here and leak
    // the record.
    EXPECT_EQ(start->getReferenceCount(), 1u);
    for (auto tile : start->cbCardData) EXPECT_EQ(tile, 0);
    EXPECT_EQ(start->wBankerUser, 0);
    EXPECT_EQ(start->lReserved[2], 0);
    EXPECT_EQ(end->wLeftUser, 0);
    EXPECT_EQ(end->lGameScore[1], 0);
    EXPECT_EQ(end->cbCardData[2][13], 0);
    EXPECT_EQ(notify->bSelfTurn, 0);
    EXPECT_EQ(notify->bMultiGang, 0);
}

TEST(GameRecords, RecordKeepsItsCopyWhenTheMessageBufferIsReused) {
    CMD_S_ListenCard message{};
    message.wChairID = 2;
    message.cbCardCount = 13;
    message.cbCardData[0] = 0x11;
    auto record = tw::RefPtr<GameListenCard>::adopt(new GameListenCard(message));
    // A record that kept a pointer or reference to the message would now read 0xEE bytes.
    std::memset(&message, 0xEE, sizeof message);
    EXPECT_EQ(record->wChairID, 2);
    EXPECT_EQ(record->cbCardCount, 13);
    EXPECT_EQ(record->cbCardData[0], 0x11);
}
