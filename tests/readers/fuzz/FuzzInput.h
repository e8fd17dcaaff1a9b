#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::fuzz {

// A fuzz input as a command line: the arguments are the pieces between NUL bytes, as no
// argument can hold one. At most 64 pieces, so that no input is slow for its size alone.
inline std::vector<std::string> argumentsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty() && args.size() < 64) {
        const std::size_t end = rest.find('\0');
        args.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return args;
}

// argv for a parser that wants one: the program name, then the arguments.
inline std::vector<const char*> argvOf(const char* program, const std::vector<std::string>& args) {
    std::vector<const char*> argv{program};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return argv;
}

}  // namespace tw::fuzz
