/*
 * Compares exactly and case-sensitively, so "normal" gives a mode while "Normal" gives none.
 */
#include "server/storage/SyncMode.h"

namespace tw::server {

std::optional<SyncMode> parseSyncMode(std::string_view text) {
    if (text == "full") return SyncMode::Full;
    if (text == "normal") return SyncMode::Normal;
    return std::nullopt;
}

}  // namespace tw::server
