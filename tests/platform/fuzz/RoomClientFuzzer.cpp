// libFuzzer target: room-server messages through the client's packet layer into the real
// room client (logon, users, tables, chat, system messages, table frame and every game
// message, with their GBK texts and record builders).
#include <cstddef>
#include <cstdint>

#include "tests/platform/fuzz/FuzzedClients.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzAccount account;
    static const bool quiet = (FuzzAccount::quietProcess(), true);
    (void)quiet;
    FuzzedClients::playToRoomClient(account, data, size);
    return 0;
}
