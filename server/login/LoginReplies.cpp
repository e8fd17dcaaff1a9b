/*
 * Builds the byte payloads of the login answers. Fixed structs are zeroed, filled and copied out
 * whole by bytesOf, with their texts written through GbkText. The refusal adds a text of variable
 * length to its head, and the room list is split over several packets.
 */
#include "server/login/LoginReplies.h"

#include <cstring>

#include "Classes/wire/PacketHead.h"
#include "Classes/platform/PlazaMessages.h"
#include "server/login/GbkText.h"

namespace tw::server {

namespace {

// Copies the object's memory as it stands, so T must be a plain struct without pointers, and its
// layout is the wire layout.
template <class T>
std::vector<std::uint8_t> bytesOf(const T& value) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(&value);
    return std::vector<std::uint8_t>(first, first + sizeof(T));
}

tagGameServer entryOf(const RoomEntry& room) {
    tagGameServer entry{};
    entry.wKindID = room.kind;
    entry.wServerID = room.id;
    entry.wServerPort = room.port;
    GbkText::toField(room.address, entry.szServerAddr, sizeof(entry.szServerAddr));
    entry.dwOnLineCount = room.onlineCount;
    GbkText::toField(room.name, entry.szServerName, sizeof(entry.szServerName));
    return entry;
}

}  // namespace

std::vector<std::uint8_t> LoginReplies::success(const Account& account) {
    CMD_GP_LogonSuccessPhone reply{};
    reply.dwUserID = account.userId;
    reply.dwUserNumber = account.gameNumber;
    reply.wFaceID = static_cast<WORD>(account.face);
    GbkText::toField(account.name, reply.szName, sizeof(reply.szName));
    return bytesOf(reply);
}

// The payload is the head, at most 1024 bytes of text and one NUL, so its length varies with the
// text.
std::vector<std::uint8_t> LoginReplies::refusal(std::int32_t code, std::string_view utf8Text) {
    CMD_LogonError head{};
    head.lErrorCode = code;
    std::vector<std::uint8_t> payload = bytesOf(head);
    const std::string text = GbkText::fromUtf8(utf8Text, 1024);
    payload.insert(payload.end(), text.begin(), text.end());
    payload.push_back(0);
    return payload;
}

std::vector<std::vector<std::uint8_t>> LoginReplies::serverList(
    const std::vector<RoomEntry>& rooms) {
    std::vector<std::vector<std::uint8_t>> packets;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        // Opens a packet before its first entry, so back() is valid below. 100 rooms open packets
        // at 0, 45 and 90, holding 45, 45 and 10 entries; no rooms give no packets.
        if (i % kEntriesPerPacket == 0) packets.emplace_back();
        const std::vector<std::uint8_t> entry = bytesOf(entryOf(rooms[i]));
        packets.back().insert(packets.back().end(), entry.begin(), entry.end());
    }
    return packets;
}

// A full packet is 45 * 180 = 8100 bytes; if the entry grows too large, the build stops here.
static_assert(LoginReplies::kEntriesPerPacket * sizeof(tagGameServer) <=
              SOCKET_PACKET - SOCKET_HEAD_SIZE);

}  // namespace tw::server
