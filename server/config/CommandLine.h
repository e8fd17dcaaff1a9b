#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/config/ServerConfig.h"

namespace tw::server {

// The command line: --config FILE, a flag for every setting (Setting::all), --help and
// --version. Settings come from the defaults, then the file, then the flags. With
// --send-message the program does not serve: it leaves a message for the rooms in the
// database of the settings and ends.
struct CommandLine {
    // An operator's message for the players of one room or of all.
    struct SendMessage {
        std::string text;
        // Bits of the client's message type: 0x0001 marquee, 0x0002 dialog, 0x1000 and
        // 0x4000 dialog then leave the table, 0x2000 dialog with a cancel button.
        std::uint16_t type = 0x0001;
        // 0: every room.
        std::uint16_t roomId = 0;
    };

    struct Result {
        // Set when the program should end at once with `exitCode` (help, version, errors).
        bool exit = false;
        int exitCode = 0;
        // What to print: the help or version text on standard output, an error otherwise.
        std::string message;
        ServerConfig config;
        std::optional<SendMessage> sendMessage;
    };

    static Result parse(const std::vector<std::string>& arguments, const std::string& version);
};

}  // namespace tw::server
