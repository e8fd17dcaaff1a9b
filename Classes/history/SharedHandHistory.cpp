/*
 * Opens the history on first use and compares its path and limit with the settings on every call,
 * so a changed setting takes effect at the next call.
 */
#include "Classes/history/SharedHandHistory.h"

#include <memory>
#include <string>

#include "engine/storage/UserDefault.h"

namespace {

constexpr const char* kHistoryLimitKey = "historyLimit";

std::string historyPath() {
    const std::filesystem::path settings = tw::UserDefault::shared().file();
    if (settings == tw::UserDefault::defaultFile()) return HandHistory::defaultPath();
    return settings.string() + ".history.sqlite3";
}

int historyLimit() {
    const float limit = tw::UserDefault::shared().getFloatForKey(
        kHistoryLimitKey, static_cast<float>(HandHistory::kDefaultLimit));
    // The fraction is cut off: 20.7 keeps 20 hands, while 0.5 is below 1 and gives the default.
    return limit >= 1 ? static_cast<int>(limit) : HandHistory::kDefaultLimit;
}

}  // namespace

HandHistory& sharedHandHistory() {
    static std::unique_ptr<HandHistory> history;
    static std::string openedPath;
    static int openedLimit = 0;
    const std::string path = historyPath();
    const int limit = historyLimit();
    if (!history || path != openedPath || limit != openedLimit) {
        // Closes the old file before the next one opens; references returned earlier end here.
        history.reset();
        history = std::make_unique<HandHistory>(path, limit);
        openedPath = path;
        openedLimit = limit;
    }
    return *history;
}
