/*
 * Builds the payloads the room sends to its clients, without sending them. Fixed messages start as
 * a zeroed structure, so fields not set here go out as 0, and are copied whole by bytesOf(); those
 * of variable length are put together by hand. Text comes in as UTF-8 and goes out as GBK, cut to
 * the space it has.
 */
#include "server/room/RoomPackets.h"

#include <cstring>

#include "server/login/GbkText.h"

namespace tw::server {

// Introduces a user in full: name, place, status and score. userStatus() and userScore() repeat
// only the parts that change, matched by dwUserID.
RoomPackets::Bytes RoomPackets::userCome(const RoomUser& user) {
    tagPhoneUserInfoHead head{};
    head.wFaceID = user.wFaceID;
    head.dwUserID = user.dwUserID;
    head.dwUserNumber = user.dwGameNumber;
    GbkText::toField(user.name, head.szName, sizeof(head.szName));
    head.cbGender = user.cbGender;
    head.wTableID = user.wTableID;
    head.wChairID = user.wChairID;
    head.cbUserStatus = user.cbStatus;
    head.UserScore = user.score;
    return bytesOf(head);
}

RoomPackets::Bytes RoomPackets::userStatus(const RoomUser& user) {
    CMD_GR_UserStatus status{};
    status.dwUserID = user.dwUserID;
    status.wTableID = user.wTableID;
    status.wChairID = user.wChairID;
    status.cbUserStatus = user.cbStatus;
    return bytesOf(status);
}

RoomPackets::Bytes RoomPackets::userScore(const RoomUser& user) {
    CMD_GR_UserScore score{};
    score.dwUserID = user.dwUserID;
    score.UserScore = user.score;
    return bytesOf(score);
}

RoomPackets::Bytes RoomPackets::serverInfo(WORD wTableCount) {
    CMD_GR_ServerInfo info{};
    info.wTableCount = wTableCount;
    info.wChairCount = GAME_PLAYER;
    return bytesOf(info);
}

// The head is followed by one entry per table, in the order of the vector. The entries carry no
// table number, so position i has to be table i; with no tables only the head is sent.
RoomPackets::Bytes RoomPackets::tableInfo(const std::vector<bool>& playing) {
    CMD_GR_TableInfo head{};
    head.wTableCount = static_cast<WORD>(playing.size());
    Bytes payload = bytesOf(head);
    for (bool bPlaying : playing) {
        const tagTableStatus status{0, static_cast<BYTE>(bPlaying ? 1 : 0)};
        const Bytes entry = bytesOf(status);
        payload.insert(payload.end(), entry.begin(), entry.end());
    }
    return payload;
}

RoomPackets::Bytes RoomPackets::tableStatus(WORD wTableID, bool bPlaying) {
    CMD_GR_TableStatus status{};
    status.wTableID = wTableID;
    status.bPlayStatus = bPlaying ? 1 : 0;
    return bytesOf(status);
}

RoomPackets::Bytes RoomPackets::sitFailed(std::string_view utf8Reason, bool bLackGold) {
    CMD_GR_SitFailed failed{};
    GbkText::toField(utf8Reason, failed.szDescribe, sizeof(failed.szDescribe));
    failed.cbLackGold = bLackGold ? 1 : 0;
    return bytesOf(failed);
}

// Only the used part of szContent is sent. The length counts the terminator: 5 bytes of text give
// wMessageLength 6 and a payload of MESSAGE_HEAD_SIZE + 6.
RoomPackets::Bytes RoomPackets::message(WORD wMessageType, std::string_view utf8Text) {
    // One byte less than the field, which leaves room for the terminator.
    const std::string text = GbkText::fromUtf8(utf8Text, sizeof(CMD_GF_Message::szContent) - 1);
    const WORD wMessageLength = static_cast<WORD>(text.size() + 1);
    Bytes payload(MESSAGE_HEAD_SIZE + wMessageLength, 0);
    std::memcpy(payload.data() + offsetof(CMD_GF_Message, wMessageType), &wMessageType,
                sizeof(wMessageType));
    std::memcpy(payload.data() + offsetof(CMD_GF_Message, wMessageLength), &wMessageLength,
                sizeof(wMessageLength));
    // The closing zero is not copied: the payload was created zeroed and is one byte longer than
    // the text.
    std::memcpy(payload.data() + MESSAGE_HEAD_SIZE, text.data(), text.size());
    return payload;
}

RoomPackets::Bytes RoomPackets::onlineCount(WORD wKindID, DWORD dwCount) {
    tagOnLineCountInfo info{};
    info.wKindID = wKindID;
    info.dwOnLineCount = dwCount;
    return bytesOf(info);
}

// A 32-bit code of 0, then the text and its terminator. The text is appended, so the payload is
// only as long as the message needs.
RoomPackets::Bytes RoomPackets::logonError(std::string_view utf8Text) {
    const std::int32_t lErrorCode = 0;
    Bytes payload = bytesOf(lErrorCode);
    const std::string text = GbkText::fromUtf8(utf8Text, 1024);
    payload.insert(payload.end(), text.begin(), text.end());
    payload.push_back(0);
    return payload;
}

// Relays a copy at full size, whatever the length of the text.
RoomPackets::Bytes RoomPackets::chat(const CMD_GF_UserChat& chat) {
    CMD_GF_UserChat relayed = chat;
    // The length must describe what is sent, and bytesOf() sends the whole message field, not just
    // the sender's part.
    relayed.wChatLength = sizeof(relayed.szChatMessage);
    // The padding came from the sender's packet; clearing it keeps those bytes from reaching the
    // other clients.
    std::memset(relayed.cbAlignment, 0, sizeof(relayed.cbAlignment));
    return bytesOf(relayed);
}

}  // namespace tw::server
