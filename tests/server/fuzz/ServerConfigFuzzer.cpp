// libFuzzer target: any bytes as the server's config file. A file that loads must give
// settings that the program can use as they are: each listen address parses, the log
// level is one it knows, the counts are within their ranges.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/config/ConfigFile.h"
#include "server/config/HostPort.h"
#include "server/core/ServerLog.h"

namespace {

bool usable(const std::string& listen) {
    return listen.empty() || tw::server::HostPort::parse(listen).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tw::server::ServerConfig config;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (tw::server::ConfigFile::loadText(text, config)) return 0;
    if (!usable(config.loginListen) || !usable(config.registrationListen) ||
        !usable(config.room.listen) || !tw::server::ServerLog::parseLevel(config.logLevel) ||
        config.workers < 1 || config.workers > 64 || config.room.tableCount < 1 ||
        config.room.tableCount > 1000 || config.room.id == 0) {
        std::abort();
    }
    return 0;
}
