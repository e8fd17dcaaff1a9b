// Line breaking of boxed texts: where lines end, and that closing punctuation never starts one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/TextLines.h"

namespace tw {
namespace {

// Every character one unit wide, whatever its byte length, as a monospaced font measures.
float characterCount(const std::string& run) {
    float count = 0;
    for (unsigned char c : run) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

struct BreakCase {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

TEST(TextLines, BreaksWhereABoxShowsTheText) {
    const BreakCase cases[] = {
        {"fits on one line", "大家好", 5, {"大家好"}},
        {"Chinese breaks between any characters", "一二三四五六七", 3, {"一二三", "四五六", "七"}},
        // The chat phrase that put its closing ellipsis alone on the second line.
        {"a closing ellipsis takes the character before it along",
         "邪活撒子邪活，好好打你牌⋯",
         12,
         {"邪活撒子邪活，好好打你", "牌⋯"}},
        {"two closing marks in a row move together", "一二三四……", 4, {"一二三", "四……"}},
        {"a closing comma does not begin a line", "一二三，四五", 3, {"一二", "三，四", "五"}},
        {"Latin text breaks at spaces", "ab cd ef", 5, {"ab cd", "ef"}},
        {"the space at a break is dropped", "abc def", 3, {"abc", "def"}},
        {"a word wider than the box is cut", "abcdefg", 3, {"abc", "def", "g"}},
        {"newlines are kept, empty lines too", "一\n\n二", 5, {"一", "", "二"}},
        {"punctuation alone cannot move further back", "一……", 1, {"一", "…", "…"}},
        {"a box narrower than a character still shows each", "一二", 0.5f, {"一", "二"}},
        {"empty text has no line", "", 5, {}},
    };
    for (const BreakCase& c : cases) {
        EXPECT_EQ(breakTextLines(c.text, c.width, characterCount), c.lines) << c.name;
    }
}

// A cut in the middle of a multi-byte character would show as a broken glyph.
TEST(TextLines, LinesEndOnWholeCharacters) {
    const std::string text = "中文和English混合的一段比较长的文字，看看它怎么断行。";
    for (float width = 1; width < 12; ++width) {
        std::string rejoined;
        for (const std::string& line : breakTextLines(text, width, characterCount)) {
            ASSERT_FALSE(line.empty());
            EXPECT_NE(static_cast<unsigned char>(line.front()) & 0xC0, 0x80) << line;
            EXPECT_LE(characterCount(line), width) << line;
            rejoined += line;
        }
        EXPECT_EQ(rejoined, text) << "width " << width;
    }
}

}  // namespace
}  // namespace tw
