#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// Every program reads its arguments through CLI11 with the same conventions: `--help` prints
// the usage on standard output and exits 0, `--version` prints "PROGRAM VERSION" (the
// project's version) and exits 0; a bad command line prints one line
// "PROGRAM: reason" on standard error and exits 2; an answer that cannot be written to
// standard output (a full disk, a closed pipe) exits 1.
constexpr int kExitWriteFailed = 1;
constexpr int kExitUsage = 2;

// Parses the arguments (without the program name) into app. Returns nothing when the program
// should go on, otherwise the exit status after the help or the error has been printed.
std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args);
std::optional<int> parseCommandLine(CLI::App& app, int argc, const char* const* argv);

// The one-line text of a parse error, without line breaks.
std::string commandLineErrorText(const CLI::Error& error);

// Adds `--NAME N` taking a decimal whole number from min to max (no sign, no 0x or leading-0
// octal forms, which CLI11 itself would accept) and handing it to assign; given twice it is
// refused.
CLI::Option* addWholeNumber(CLI::App& app, const std::string& name,
                            std::function<void(std::uint64_t)> assign, std::uint64_t min,
                            std::uint64_t max, const std::string& description);

// Flushes standard output; on a write error prints "PROGRAM: cannot write ..." and returns
// kExitWriteFailed, else 0.
int finishOutput(const std::string& program);

}  // namespace tw
