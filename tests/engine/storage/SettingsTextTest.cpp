/*
 * Checks the text form of the settings in memory, with no file involved. A table of texts goes
 * through SettingsText::read, and a map goes through write and back through read. Reading is
 * tolerant: a bad line is counted and dropped while the lines around it still give their values.
 * damaged() sums up both kinds of fault, bad lines and a missing header.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/storage/SettingsText.h"

namespace {

using Values = std::map<std::string, std::string>;

struct ReadCase {
    const char* name;
    std::string text;
    Values values;
    // Does not include a missing header: "loginHost=h" alone gives 0 here with headerMissing set,
    // "garbage" gives 1 with headerMissing set, and an empty text gives neither.
    std::size_t badLines;
    bool headerMissing;
};

TEST(SettingsText, EveryReadableLineIsKeptAndTheRestCounted) {
    const std::vector<ReadCase> cases = {
        {"plain",
         "tilewright-settings 1\nloginHost=h:7601\nfontFile=/f.ttf\n",
         {{"loginHost", "h:7601"}, {"fontFile", "/f.ttf"}},
         0,
         false},
        {"CRLF line ends",
         "tilewright-settings 1\r\nloginHost=h\r\nusername=a\\rb\r\n",
         {{"loginHost", "h"}, {"username", "a\rb"}},
         0,
         false},
        {"no final line end", "tilewright-settings 1\nk=v", {{"k", "v"}}, 0, false},
        {"blank lines", "tilewright-settings 1\n\nk=v\n\r\n", {{"k", "v"}}, 0, false},
        {"unknown keys", "tilewright-settings 1\nfutureKey=1\n", {{"futureKey", "1"}}, 0, false},
        {"a line without '='",
         "tilewright-settings 1\nloginHost=h\nno equals\naccount=bob\n",
         {{"loginHost", "h"}, {"account", "bob"}},
         1,
         false},
        {"trailing backslash",
         "tilewright-settings 1\nbad=x\\\nfontFile=/f\n",
         {{"fontFile", "/f"}},
         1,
         false},
        {"unknown escape and empty key",
         "tilewright-settings 1\nbad=\\q\n=v\nk=v\n",
         {{"k", "v"}},
         2,
         false},
        {"no header", "loginHost=h\n", {{"loginHost", "h"}}, 0, true},
        {"garbage", "garbage", {}, 1, true},
        {"empty file", "", {}, 0, false},
        {"the last of a repeated key", "tilewright-settings 1\nk=1\nk=2\n", {{"k", "2"}}, 0, false},
    };
    for (const ReadCase& c : cases) {
        const tw::SettingsText text = tw::SettingsText::read(c.text);
        EXPECT_EQ(text.values, c.values) << c.name;
        EXPECT_EQ(text.badLines, c.badLines) << c.name;
        EXPECT_EQ(text.headerMissing, c.headerMissing) << c.name;
        EXPECT_EQ(text.damaged(), c.badLines > 0 || c.headerMissing) << c.name;
    }
}

TEST(SettingsText, WrittenValuesReadBackUnchanged) {
    // These hold the characters the format itself uses: '=', the backslash and both line ends, in
    // keys as well as values. The NUL needs the counted constructor, since a plain literal would
    // end at it.
    const Values values = {
        {"username", "张三=a\\b\nc\r"}, {"k=\\", ""}, {"nul", std::string(1, '\0')}};
    const std::string written = tw::SettingsText::write(values);
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(written.rfind("tilewright-settings 1\n", 0), 0u);
    const tw::SettingsText read = tw::SettingsText::read(written);
    EXPECT_EQ(read.values, values);
    EXPECT_FALSE(read.damaged());
}

}  // namespace
