/*
 * Wraps CLI11 so that a parse ends in either nothing, meaning go on, or an exit status. Both
 * parseCommandLine() forms end in parseChecked(), which turns CLI11's exceptions into printed text
 * and a status. The options made by addWholeNumber() check their text during that parse, so a bad
 * number leaves by the same route as any other usage error. finishOutput() stands apart and is for
 * the end of a program, once its answer is written.
 */
#include "engine/cli/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace tw {

namespace {

int reportError(const CLI::App& app, const CLI::Error& error) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", app.get_name().c_str(),
                 commandLineErrorText(error).c_str(), app.get_name().c_str());
    return kExitUsage;
}

std::optional<int> parseChecked(CLI::App& app, const std::function<void()>& parse) {
    try {
        parse();
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << std::endl;
        return 0;
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help() << std::flush;
        return 0;
    } catch (const CLI::ParseError& error) {
        return reportError(app, error);
    }
}

// Decimal digits only, within [min, max].
std::optional<std::uint64_t> wholeNumber(const std::string& text, std::uint64_t min,
                                         std::uint64_t max) {
    // The largest 64-bit value has 20 digits; longer text is refused even when the extra digits
    // are leading zeros.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, as the product could wrap: after 1844674407370955161 a digit
        // 5 still fits and a 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace

std::string commandLineErrorText(const CLI::Error& error) {
    std::string text = error.what();
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args) {
    // An app that already has a --version option keeps it, and parsing the same app again does not
    // add a second one.
    if (app.get_option_no_throw("--version") == nullptr) {
        app.set_version_flag("--version", app.get_name() + " " + TW_VERSION,
                             "prints the program's version and exits");
    }
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    return parseChecked(app, [&] { app.parse(reversed); });
}

std::optional<int> parseCommandLine(CLI::App& app, int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseCommandLine(app, args);
}

CLI::Option* addWholeNumber(CLI::App& app, const std::string& name,
                            std::function<void(std::uint64_t)> assign, std::uint64_t min,
                            std::uint64_t max, const std::string& description) {
    // The limits and name are captured by value because the check runs later, during the parse.
    auto check = [assign = std::move(assign), name, min, max](const std::string& text) {
        const std::optional<std::uint64_t> parsed = wholeNumber(text, min, max);
        if (!parsed) {
            throw CLI::ValidationError(name, "wants a whole number from " + std::to_string(min) +
                                                 " to " + std::to_string(max) + ", not '" + text +
                                                 "'");
        }
        assign(*parsed);
    };
    // Taken as a string so that wholeNumber() sees the digits as typed, before any conversion by
    // CLI11.
    return app.add_option_function<std::string>(name, check, description)
        ->type_name("N")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

int finishOutput(const std::string& program) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    // Saved at once, since the fprintf below may change errno.
    const int code = errno;
    std::fprintf(stderr, "%s: cannot write the output: %s\n", program.c_str(), std::strerror(code));
    return kExitWriteFailed;
}

}  // namespace tw
