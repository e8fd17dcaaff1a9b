#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "server/storage/Account.h"
#include "server/storage/RoomRegistry.h"

namespace tw::server {

// The payloads the login role answers with, laid out byte for byte as the client reads
// them: the logon success with the account, a refusal with its text in GBK, and the room
// list cut into packets of whole 180-byte entries.
struct LoginReplies {
    // Entries per list packet: as many as one packet's payload holds.
    static constexpr std::size_t kEntriesPerPacket = 45;

    static std::vector<std::uint8_t> success(const Account& account);
    static std::vector<std::uint8_t> refusal(std::int32_t code, std::string_view utf8Text);
    static std::vector<std::vector<std::uint8_t>> serverList(const std::vector<RoomEntry>& rooms);
};

}  // namespace tw::server
