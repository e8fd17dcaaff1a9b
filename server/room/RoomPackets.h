#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Classes/platform/RoomMessages.h"
#include "Classes/platform/TableFrameMessages.h"
#include "server/room/RoomUser.h"

namespace tw::server {

// The payloads the room sends, laid out as the room client reads them (texts in GBK).
struct RoomPackets {
    using Bytes = std::vector<std::uint8_t>;

    static Bytes userCome(const RoomUser& user);
    static Bytes userStatus(const RoomUser& user);
    static Bytes userScore(const RoomUser& user);
    static Bytes serverInfo(WORD wTableCount);
    // The head, then one entry per table: locked never, playing as the table is.
    static Bytes tableInfo(const std::vector<bool>& playing);
    static Bytes tableStatus(WORD wTableID, bool bPlaying);
    static Bytes sitFailed(std::string_view utf8Reason, bool bLackGold);
    // A system or table message: the head and the GBK text with its NUL.
    static Bytes message(WORD wMessageType, std::string_view utf8Text);
    static Bytes onlineCount(WORD wKindID, DWORD dwCount);
    // A refused logon: an error code and the GBK text.
    static Bytes logonError(std::string_view utf8Text);
    // A chat as relayed: the whole 128-byte text field, so the receiver's size check holds.
    static Bytes chat(const CMD_GF_UserChat& chat);

    template <class T>
    static Bytes bytesOf(const T& value) {
        const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
        return Bytes(first, first + sizeof(T));
    }
};

}  // namespace tw::server
