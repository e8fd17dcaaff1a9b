#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "server/config/ServerConfig.h"

namespace tw::server {

// The TOML config file: [section] tables whose keys are the settings (Setting::all). A key
// the server does not know, a value of the wrong type or out of range is an error naming
// the key, so a typo never passes silently. Rooms are one [room] table or an array of
// [[room]] tables, one per room.
struct ConfigFile {
    // Applies the file to `config`; an error message when the file cannot be used.
    static std::optional<std::string> load(const std::filesystem::path& file, ServerConfig& config);
    static std::optional<std::string> loadText(const std::string& text, ServerConfig& config);
};

}  // namespace tw::server
