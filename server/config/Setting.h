#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/config/ServerConfig.h"

namespace tw::server {

// One setting of the server, known by its place in the config file ([section] key) and by
// its flag: the one list that both the file reader and the command line walk, so every key
// of the file is also a flag with the same meaning and the same checks.
struct Setting {
    enum class Type { Text, Count, Seconds };

    const char* section;
    const char* key;
    const char* flag;
    const char* help;
    Type type;
    // Stores the value given as text; an error message when it is not acceptable.
    std::function<std::optional<std::string>(ServerConfig&, const std::string&)> apply;

    static const std::vector<Setting>& all();
};

}  // namespace tw::server
