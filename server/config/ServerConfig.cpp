#include "server/config/ServerConfig.h"

#include <cstdlib>
#include <filesystem>

namespace tw::server {

std::string ServerConfig::defaultDatabasePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share";
    }
    return (base / "tilewright" / "server.sqlite3").string();
}

}  // namespace tw::server
