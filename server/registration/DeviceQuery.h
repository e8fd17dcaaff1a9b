#pragma once

#include <map>
#include <optional>
#include <string>

#include "server/storage/DeviceRegistry.h"

namespace tw::server {

// The query of a device registration ("PIos", "PVer", "Game", "GameVer", "PMac", already
// percent-decoded), checked like any outside input: each value present, within its length,
// of the characters it may hold, the game a number. None when any value is unacceptable.
struct DeviceQuery {
    static std::optional<DeviceFacts> parse(const std::multimap<std::string, std::string>& query);
};

}  // namespace tw::server
