/*
 * Gives libX11 a place to keep its compiled compose table. composeCacheFolder() picks the path
 * from the environment without touching the disk; useComposeCache() creates it, narrows its
 * permissions and only then exports it, so a failure leaves the environment as it was.
 */
#include "engine/backend/sdl/ComposeCache.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tw {

std::optional<std::string> composeCacheFolder(
    const std::function<const char*(const char*)>& variable, bool root) {
    const char* chosen = variable("XCOMPOSECACHE");
    if (root || (chosen && *chosen)) return std::nullopt;
    std::filesystem::path base;
    const char* cache = variable("XDG_CACHE_HOME");
    const char* home = variable("HOME");
    // An empty or relative value is not absolute, so it falls through to HOME.
    if (cache && std::filesystem::path(cache).is_absolute()) {
        base = cache;
    } else if (home && std::filesystem::path(home).is_absolute()) {
        base = std::filesystem::path(home) / ".cache";
    } else {
        return std::nullopt;
    }
    return (base / "tilewright" / "compose").string();
}

void useComposeCache() {
    std::optional<std::string> folder =
        composeCacheFolder([](const char* name) { return std::getenv(name); }, geteuid() == 0);
    if (!folder) return;
    // With an error_code these calls report failure instead of throwing.
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) return;
    // libX11 takes a folder only when no one else may write into it.
    std::filesystem::permissions(*folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    if (!error) setenv("XCOMPOSECACHE", folder->c_str(), 0);
}

}  // namespace tw
