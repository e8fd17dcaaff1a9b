// libFuzzer target: login-server answers through the client's packet layer into the real
// login client (logon success and refusal with their GBK texts, the server list and its
// records).
#include <cstddef>
#include <cstdint>

#include "tests/platform/fuzz/FuzzedClients.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzAccount account;
    static const bool quiet = (FuzzAccount::quietProcess(), true);
    (void)quiet;
    FuzzedClients::playToLoginClient(account, data, size);
    return 0;
}
