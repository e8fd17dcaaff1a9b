/*
 * Checks how command line arguments become launch options and what the program does when they are
 * wrong. The parse tests go through a small helper and look at the filled options or at the error
 * text. The run test passes whole command lines to an application that fails the test if it
 * launches, and compares exit status and printed text. Between them they hold the rule that a bad
 * argument is reported and stops the program before its first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"

namespace tw {
namespace {

// Puts a program name in front, since the parser expects one as argument zero as in main(). The
// vector is taken by value, so the caller's list stays as it was.
bool parse(std::vector<const char*> args, LaunchOptions& options, std::string& error) {
    args.insert(args.begin(), "tilewright");
    return LaunchOptions::parse(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(LaunchOptionsParse, ScreenshotWithClicksSeedAndScale) {
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--screenshot", "out.png", "--at", "2.5", "--click", "240,160@1", "--click",
                       "10.5,20@0.25", "--seed", "7", "--scale", "1", "--real-time"},
                      options, error))
        << error;
    EXPECT_EQ(options.screenshotFile, "out.png");
    EXPECT_DOUBLE_EQ(options.screenshotAt, 2.5);
    // Clicks stay in the order given, not in time order: the one at 0.25 s is second although the
    // first is at 1 s.
    ASSERT_EQ(options.clicks.size(), 2u);
    EXPECT_EQ(options.clicks[1].location, Point(10.5f, 20));
    EXPECT_DOUBLE_EQ(options.clicks[1].time, 0.25);
    EXPECT_TRUE(options.seeded);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_FLOAT_EQ(options.scale, 1);
    EXPECT_TRUE(options.realTime);
}

TEST(LaunchOptionsParse, TypedTextKeepsEverythingBeforeTheLastAt) {
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--type", "me@home中@2.5", "--type", "@0"}, options, error)) << error;
    ASSERT_EQ(options.typings.size(), 2u);
    EXPECT_EQ(options.typings[0].text, "me@home中");
    EXPECT_DOUBLE_EQ(options.typings[0].time, 2.5);
    EXPECT_EQ(options.typings[1].text, "");
}

// The flag in KeyEvent is true only for the key with the Shift+ prefix; a lower-case h names the H
// key without it.
TEST(LaunchOptionsParse, KeysByNameAtTheirTimes) {
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(
        parse({"--key", "Return@1.5", "--key", "Shift+Tab@0", "--key", "h@3"}, options, error))
        << error;
    ASSERT_EQ(options.presses.size(), 3u);
    EXPECT_EQ(options.presses[0].key, (KeyEvent{KeyCode::Return, false}));
    EXPECT_DOUBLE_EQ(options.presses[0].time, 1.5);
    EXPECT_EQ(options.presses[1].key, (KeyEvent{KeyCode::Tab, true}));
    EXPECT_EQ(options.presses[2].key, (KeyEvent{KeyCode::H, false}));
}

TEST(LaunchOptionsParse, DefaultsAreAWindowAtTwiceTheDesignSize) {
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.realTime);
    EXPECT_FLOAT_EQ(options.scale, 2);
    EXPECT_FALSE(options.seeded);
    EXPECT_TRUE(options.screenshotFile.empty());
}

// The rows cover missing values, text that is not wholly a number, values out of range and options
// given twice. A request for help also makes parse() return false with a text, because the program
// must not go on to launch.
TEST(LaunchOptionsParse, MalformedValuesAreRefusedWithAReason) {
    const std::vector<std::vector<const char*>> bad = {
        {"--scale"},
        {"--scale", "zero"},
        {"--scale", "-2"},
        {"--seed", "12x"},
        {"--seed", "-1"},
        {"--at", "soon"},
        {"--click", "1,2"},
        {"--click", "a,2@1"},
        {"--click", "1,2@-1"},
        {"--type", "abc"},
        {"--type", "abc@x"},
        {"--type", "abc@-1"},
        {"--type"},
        {"--key", "Return"},
        {"--key", "Enter@1"},
        {"--key", "Return@-1"},
        {"--key", "@1"},
        {"--screenshot"},
        {"--seed", "0x10"},
        {"--scale", "1", "--scale", "2"},
        {"--seed", "1", "--seed", "2"},
        {"--at", "1", "--at", "2"},
        {"--real-time", "--real-time"},
        {"--help"},
        {"--size", "1200"},
        {"--size", "0x600"},
        {"--size", "12.5x600"},
        {"--size", "1200x600x2"},
        {"--size", "1200x9000"},
        {"--size", "640x800", "--size", "640x800"},
    };
    for (const auto& args : bad) {
        // New for each row, so a reason left by an earlier row cannot pass for this one's.
        LaunchOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error))
            << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(error.empty());
    }
}

TEST(LaunchOptionsParse, SizeGivesTheWindowsPixelsInsteadOfTheScale) {
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--size", "1200x600"}, options, error)) << error;
    EXPECT_EQ(options.windowWidth, 1200);
    EXPECT_EQ(options.windowHeight, 600);
    // The same options object is used again on purpose: parse() has to put the width back to 0,
    // not leave the 1200 of the first call.
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_EQ(options.windowWidth, 0) << "without --size the scale decides";
}

// An argument no option takes is a mistake to report, not one to skip: a misspelt option
// would otherwise change nothing without a word.
TEST(LaunchOptionsParse, ArgumentsNoOptionTakesAreRefused) {
    // The stray argument is the last one in each row, since the check looks for args.back() in the
    // error. In the third row --click takes one value, which leaves "3,4@1" over.
    const std::vector<std::vector<const char*>> cases = {
        {"--headless", "other"},
        {"--bogus"},
        {"--click", "1,2@0", "3,4@1"},
        {"-x"},
    };
    for (const auto& args : cases) {
        LaunchOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error)) << args.back();
        EXPECT_NE(error.find(args.back()), std::string::npos) << error;
    }
}

// A program that must not get as far as its first frame.
class NeverLaunched : public Application {
  public:
    // Reached only if run() goes on to launch, which none of the command lines below may cause.
    bool applicationDidFinishLaunching() override {
        ADD_FAILURE() << "launched";
        return false;
    }
};

TEST(LaunchOptionsRun, HelpPrintsTheUsageAndExitsZeroABadOptionExitsTwo) {
    struct Case {
        std::vector<const char*> args;
        int status;
        std::string out, err;
    };
    const std::vector<Case> cases = {
        {{"tilewright", "--help"}, 0, "--screenshot", ""},
        {{"tilewright", "--scale", "9"}, 2, "", "tilewright: --scale: wants a number above 0"},
        {{"tilewright", "--seed"}, 2, "", "tilewright: --seed: 1 required N missing"},
        {{"tilewright", "--headles"},
         2,
         "",
         "tilewright: The following argument was not expected: --headles (see tilewright --help)"},
        {{"tilewright", "--version"}, 0, "tilewright ", ""},
    };
    for (const Case& c : cases) {
        NeverLaunched app;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = app.run(static_cast<int>(c.args.size()), c.args.data());
        // Both captures end before the checks, so that messages from failed checks reach the real
        // output.
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.args[1];
        // An empty expected text is found in any output, so the find() below cannot show that
        // stdout stayed empty; this check does.
        if (c.status == 2) {
            EXPECT_EQ(out, "") << c.args[1];
        }
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace tw
