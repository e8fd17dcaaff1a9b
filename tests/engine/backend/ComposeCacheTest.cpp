// Where the compiled X compose table is kept: a folder of the game's own cache, unless the
// user chose one or libX11 would not use it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/backend/sdl/ComposeCache.h"

namespace tw {
namespace {

// A non-empty XCOMPOSECACHE or running as root gives no folder. Otherwise an absolute
// XDG_CACHE_HOME comes first, then .cache under an absolute HOME; with neither there is again no
// folder.
TEST(ComposeCacheFolder, FollowsTheCacheFolderUnlessChosenAlreadyOrRoot) {
    using Variables = std::map<std::string, std::string>;
    const struct {
        const char* what;
        Variables variables;
        bool root;
        std::optional<std::string> folder;
    } cases[] = {
        {"XDG cache folder",
         {{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}},
         false,
         "/c/tilewright/compose"},
        {"home cache folder", {{"HOME", "/h"}}, false, "/h/.cache/tilewright/compose"},
        {"relative XDG folder ignored",
         {{"XDG_CACHE_HOME", "c"}, {"HOME", "/h"}},
         false,
         "/h/.cache/tilewright/compose"},
        {"empty choice ignored",
         {{"XCOMPOSECACHE", ""}, {"HOME", "/h"}},
         false,
         "/h/.cache/tilewright/compose"},
        {"user's own choice kept", {{"XCOMPOSECACHE", "/x"}, {"HOME", "/h"}}, false, std::nullopt},
        {"root: libX11 keeps no cache", {{"HOME", "/root"}}, true, std::nullopt},
        {"no home", {}, false, std::nullopt},
        {"relative home", {{"HOME", "h"}}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // Stands in for getenv(), so the test neither reads nor changes the real environment. An
        // unset variable gives null, while one set to nothing gives an empty string, and the cases
        // need that difference. The pointer stays valid because the map outlives the call.
        auto variable = [&c](const char* name) -> const char* {
            auto it = c.variables.find(name);
            return it == c.variables.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(composeCacheFolder(variable, c.root), c.folder) << c.what;
    }
}

}  // namespace
}  // namespace tw
