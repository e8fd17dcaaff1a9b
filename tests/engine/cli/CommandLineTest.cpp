/*
 * Checks the helpers laid over CLI11: addWholeNumber, which accepts only plain decimal numbers
 * within a range, and parseCommandLine, which turns a parse into an exit status and printed text.
 * The first tests call the CLI11 app directly and look at its exceptions; the last one captures
 * both output streams around parseCommandLine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/cli/CommandLine.h"

namespace tw {
namespace {

struct NumberCase {
    std::string text;
    std::optional<std::uint64_t> value;  // nothing: refused
};

// Parses `--n TEXT` with a number option from 1 up to the largest unsigned 64-bit value.
std::optional<std::uint64_t> parseNumber(const std::string& text) {
    CLI::App app("test", "test");
    std::optional<std::uint64_t> value;
    addWholeNumber(
        app, "--n", [&value](std::uint64_t n) { value = n; }, 1, UINT64_MAX, "n");
    try {
        // CLI11 takes a vector of arguments in reverse order, last one first, so this stands for
        // --n TEXT.
        app.parse(std::vector<std::string>{text, "--n"});
    } catch (const CLI::ParseError&) {
        return std::nullopt;
    }
    return value;
}

// 18446744073709551615 is the largest 64-bit value and the number after it must be refused, not
// wrapped to 0. A leading zero does not mean octal: 010 is ten.
TEST(CommandLine, WholeNumbersAreDecimalDigitsWithinTheirRange) {
    const std::vector<NumberCase> cases = {
        {"1", 1},
        {"010", 10},
        {"18446744073709551615", UINT64_MAX},
        {"0", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << "'" << c.text << "'";
}

TEST(CommandLine, AnOptionGivenTwiceIsRefused) {
    CLI::App app("test", "test");
    std::uint64_t value = 0;
    addWholeNumber(
        app, "--n", [&value](std::uint64_t n) { value = n; }, 0, 9, "n");
    // Reversed again, this reads --n 1 --n 2. Both values lie within 0 to 9, so only the
    // repetition can cause the error.
    EXPECT_THROW(app.parse(std::vector<std::string>{"2", "--n", "1", "--n"}), CLI::ParseError);
}

TEST(CommandLine, HelpAndVersionExitZeroAndAnErrorTwoWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        // Nothing means that parsing succeeded and the program should go on; a value is the status
        // to exit with.
        std::optional<int> status;
        std::string out, err;  // parts of what is printed
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0, "Usage: prog [OPTIONS]", ""},
        {{"-h"}, 0, "--count N", ""},
        {{"--count", "3"}, std::nullopt, "", ""},
        {{"--count", "x"}, kExitUsage, "", "prog: --count: wants a whole number from 0 to 9"},
        {{"--count"}, kExitUsage, "", "prog: --count: 1 required N missing"},
        {{"--bogus"}, kExitUsage, "", "prog: The following argument was not expected: --bogus"},
        {{"--version"}, 0, std::string("prog ") + TW_EXPECTED_VERSION + "\n", ""},
        {{"--count", "3", "--version"}, 0, "prog ", ""},
    };
    for (const Case& c : cases) {
        CLI::App app("A test program.", "prog");
        addWholeNumber(
            app, "--count", [](std::uint64_t) {}, 0, 9, "how many");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Unlike the app's own parse above, this takes the arguments in the order they are typed.
        const std::optional<int> status = parseCommandLine(app, c.args);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string first = c.args.front();
        EXPECT_EQ(status, c.status) << first;
        // An empty expected part is found in any text, so the checks further down are what prove a
        // stream empty.
        EXPECT_NE(out.find(c.out), std::string::npos) << first << ": " << out;
        EXPECT_NE(err.find(c.err), std::string::npos) << first << ": " << err;
        if (c.status == kExitUsage) {
            EXPECT_EQ(out, "") << first;
            // The first newline is also the last character, so the message is exactly one line.
            EXPECT_EQ(err.find('\n'), err.size() - 1) << first << ": " << err;
        } else {
            EXPECT_EQ(err, "") << first;
        }
    }
}

}  // namespace
}  // namespace tw
