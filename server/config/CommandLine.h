#pragma once

#include <string>
#include <vector>

#include "server/config/ServerConfig.h"

namespace tw::server {

// The command line: --config FILE, a flag for every setting (Setting::all), --help and
// --version. Settings come from the defaults, then the file, then the flags.
struct CommandLine {
    struct Result {
        // Set when the program should end at once with `exitCode` (help, version, errors).
        bool exit = false;
        int exitCode = 0;
        // What to print: the help or version text on standard output, an error otherwise.
        std::string message;
        ServerConfig config;
    };

    static Result parse(const std::vector<std::string>& arguments, const std::string& version);
};

}  // namespace tw::server
