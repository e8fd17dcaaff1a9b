#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tw {

// The X keyboard's compose table (dead keys, the Compose key) is parsed from a text file of
// some 6,000 lines each time a window opens its input method, unless libX11 finds a compiled
// copy in a cache folder; by default it keeps one only where ~/.compose-cache already exists,
// and never for root. Pointing XCOMPOSECACHE at a folder of our own lets libX11 compile the
// table once and reuse it, with every compose sequence kept.
//
// The folder to use: none when XCOMPOSECACHE is already set or the user is root (libX11
// ignores the cache then); else $XDG_CACHE_HOME/tilewright/compose, or ~/.cache/... when
// XDG_CACHE_HOME is unset or not absolute; none without a home. `variable` reads the
// environment.
std::optional<std::string> composeCacheFolder(
    const std::function<const char*(const char*)>& variable, bool root);

// Creates that folder (readable by the user alone, as libX11 requires) and sets XCOMPOSECACHE
// to it. Call before any other thread runs: it changes the environment.
void useComposeCache();

}  // namespace tw
