/*
 * Checks the conversion between UTF-8 and GBK and the helpers that copy text into fixed-size
 * fields. UTF8ToGBK and GBKToUTF8 return a pointer into one shared buffer, so the tests copy a
 * result into a string before converting again, except where the sharing itself is tested. The
 * system's iconv program serves as an independent reference for the preset phrases. The remaining
 * tests cover damaged, empty and overlong input and fields without a closing NUL.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Classes/platform/TextConversion.h"
#include "Classes/platform/WireText.h"
#include "device/TextCodec.h"

namespace {

// The preset chat phrases: twelve in the dialect, then twelve in Mandarin. A fixed copy, not
// the game's list: the test pins the wire bytes of these exact texts against iconv.
const char* const kPresetPhrases[24] = {
    "邪活撒子邪活，好好打你牌⋯",
    "莫走撒，再玩一海满！",
    "大家好,很高兴见到各位！",
    "真滴不好意思，你们慢玩⋯",
    "跟你合作恩是欢谈滴很那~",
    "赶紧出牌，砸正着急人来~",
    "你滴牌打神滴很那！",
    "你是俩娃还是帅哥?",
    "交个朋友搞吧，能告诉海滴电话号码⋯",
    "下回再玩，我先撤滴~",
    "拜拜，我会想念大家滴⋯⋯",
    "咋又断线老来，这网络走场的很⋯",
    "不要吵了,不要吵了,专心玩游戏⋯",
    "不要走,决战到天亮！",
    "大家好！很高兴见到各位！",
    "各位真的不好意思,我要离开一会儿⋯",
    "和你合作真实太愉快了！",
    "快的啊,等到花儿都谢了！",
    "你的牌打的太好了！",
    "你是GG还是MM ？",
    "我们交个朋友吧,能告诉我你的联系方式吗？",
    "下次再玩吧,我要走了",
    "再见了,我会想念大家的！",
    "怎么又断线 网络怎么这么差~",
};

// GBK has no midline ellipsis; the conversion sends the ordinary one in its place.
std::string withPlainEllipsis(std::string text) {
    const std::string midline = "⋯";
    // Each search starts from the beginning again. That ends, because the replacement does not
    // contain the character searched for.
    for (std::size_t at; (at = text.find(midline)) != std::string::npos;) {
        text.replace(at, midline.size(), "…");
    }
    return text;
}

// What the system's own iconv program makes of `text`; none when it fails or is missing.
std::optional<std::string> iconvProgram(const std::string& text) {
    // A file of this process's own: test runs of other builds may convert at the same time.
    const auto input = std::filesystem::temp_directory_path() /
                       ("tw_platform_iconv_input_" + std::to_string(::getpid()) + ".txt");
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before iconv opens it.
    std::ofstream(input, std::ios::binary) << text;
    const std::string command = "iconv -f UTF-8 -t GBK '" + input.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[256];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
        output.append(buffer, got);
    }
    // The output has been read to its end before the pipe is closed; pclose then waits for the
    // program and gives its exit status.
    const int status = pclose(pipe);
    std::filesystem::remove(input);
    if (status != 0) return std::nullopt;
    return output;
}

TEST(TextConversionTest, PresetPhrasesRoundTripAndMatchTheIconvProgram) {
    // A trial conversion of plain ASCII tells a missing program from a wrong result, so such a
    // machine skips the test instead of failing it.
    if (!iconvProgram("a")) GTEST_SKIP() << "iconv program not available";
    for (const char* phrase : kPresetPhrases) {
        const std::string sent = withPlainEllipsis(phrase);
        const std::string wire = UTF8ToGBK(phrase);
        EXPECT_EQ(std::optional<std::string>(wire), iconvProgram(sent)) << phrase;
        // The way back gives the ordinary ellipsis, so the result is compared with the replaced
        // text and not with the phrase itself.
        EXPECT_EQ(std::string(GBKToUTF8(wire.c_str())), sent) << phrase;
        // The chat panel recognises a phrase by its first 15 bytes.
        EXPECT_EQ(std::string(GBKToUTF8(wire.c_str())).substr(0, 15),
                  std::string(phrase).substr(0, 15));
    }
}

TEST(TextConversionTest, BytesThatDoNotConvertBecomeQuestionMarks) {
    struct Case {
        const char* name;
        std::string input;
        bool toWire;
        std::string expected;
    };
    // The literals are split because a hex escape takes in all hex digits that follow: "\xFFB"
    // would be one escape. In the third case 0xC4 cannot pair with '1', so it alone becomes '?'
    // and the '1' is kept. A UTF-8 character cut after two bytes gives one '?', not two.
    const std::vector<Case> cases = {
        {"invalid GBK lead byte",
         "A\xFF"
         "B",
         false, "A?B"},
        {"GBK lead byte cut off at the end", "A\xC4", false, "A?"},
        {"GBK lead byte with an ASCII trail",
         "\xC4"
         "1\xC4\xE3",
         false, "?1你"},
        {"stray UTF-8 continuation byte", "x\x80y", true, "x?y"},
        {"UTF-8 cut inside a character", "x\xE4\xBD", true, "x?"},
        {"character GBK lacks (emoji)", "a😀b", true, "a?b"},
        {"Korean syllable GBK lacks", "你한好", true, "\xC4\xE3?\xBA\xC3"},
    };
    for (const Case& c : cases) {
        const char* result = c.toWire ? UTF8ToGBK(c.input.c_str()) : GBKToUTF8(c.input.c_str());
        EXPECT_EQ(std::string(result), c.expected) << c.name;
    }
}

TEST(TextConversionTest, EmptyAndNullTextsGiveTheEmptyText) {
    // The cast gives both list elements the same type, without which the list could not be
    // deduced.
    for (const char* text : {static_cast<const char*>(nullptr), ""}) {
        ASSERT_NE(GBKToUTF8(text), nullptr);
        EXPECT_STREQ(GBKToUTF8(text), "");
        EXPECT_STREQ(UTF8ToGBK(text), "");
    }
}

TEST(TextConversionTest, ResultsShareOneBufferThatTheNextConversionOverwrites) {
    const char* first = GBKToUTF8("\xC4\xE3\xBA\xC3");  // 你好
    EXPECT_STREQ(first, "你好");
    const char* second = UTF8ToGBK("ab");
    // Compares the addresses, not the texts: both results lie in the same buffer, so the first
    // pointer now shows "ab".
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "ab");
    // The whole buffer is cleared: no tail of the longer first result is left behind.
    EXPECT_EQ(std::memchr(first, 0, TEXT_CONVERSION_BUFFER_SIZE), first + 2);
    EXPECT_EQ(first[3], '\0');
}

TEST(TextConversionTest, OverlongResultsAreCutAtACharacterBoundary) {
    // 2000 GBK characters become 6000 UTF-8 bytes: 1365 whole characters fit 4095 bytes.
    std::string wire;
    // Each pass adds the two GBK bytes of 你, which become three in UTF-8.
    for (int i = 0; i < 2000; ++i) wire += "\xC4\xE3";
    const std::string utf8 = GBKToUTF8(wire.c_str());
    EXPECT_EQ(utf8.size(), 1365u * 3);
    EXPECT_EQ(utf8.substr(utf8.size() - 3), "你");

    std::string odd = "a";
    for (int i = 0; i < 2100; ++i) odd += "你";
    const std::string gbk = UTF8ToGBK(odd.c_str());
    // The input would need 1 + 2 * 2100 = 4201 bytes. The limit of 4095 holds the 'a' and 2047
    // whole characters, 1 + 4094.
    EXPECT_EQ(gbk.size(), 1u + 2 * 2047);
}

TEST(TextConversionTest, UnknownCharsetIsReportedAsUnavailable) {
    // A charset that is not known gives no value, which differs from an empty converted text.
    EXPECT_FALSE(tw::device::convertText("abc", "NO-SUCH-CHARSET", "UTF-8").has_value());
    EXPECT_EQ(tw::device::convertText("abc", "UTF-8", tw::device::kWireCharset), "abc");
}

TEST(WireTextTest, FieldsWithoutTheirNulAreReadToTheirSizeOnly) {
    // The second array lies directly behind the first, so reading past the field would show up as
    // "ABCDEFG".
    struct Holder {
        char field[4];
        char next[4];
    } holder;
    std::memcpy(holder.field, "ABCD", 4);
    std::memcpy(holder.next, "EFG", 4);
    EXPECT_EQ(fieldText(holder.field, sizeof(holder.field)), "ABCD");
    // A NUL inside the field ends the text early, even though the size given is 5.
    EXPECT_EQ(fieldText("AB\0CD", 5), "AB");

    char record[8];
    convertGbkFieldToUtf8(record, holder.field);
    EXPECT_STREQ(record, "ABCD");
}

TEST(WireTextTest, CopiesKeepTheNulAndWholeCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t size;
        std::string expected;
    };
    // One byte is kept for the NUL. Size 6 leaves 5 bytes: 你 takes 3, and 好 would need 3 more, so
    // it is left out whole.
    const std::vector<Case> utf8Cases = {
        {"fits", "你好", 7, "你好"},
        {"cut before a split character", "你好", 6, "你"},
        {"ASCII cut to size - 1", "abcdef", 4, "abc"},
    };
    for (const Case& c : utf8Cases) {
        char field[16];
        // The filler shows two things: the unused rest of the field is set to zero, and the byte
        // just after it stays untouched.
        std::memset(field, 'x', sizeof(field));
        copyUtf8Field(field, c.size, c.text);
        EXPECT_EQ(std::string(field), c.expected) << c.name;
        for (std::size_t i = c.expected.size(); i < c.size; ++i) EXPECT_EQ(field[i], '\0');
        EXPECT_EQ(field[c.size], 'x') << c.name << ": wrote past the field";
    }
    char gbk[4];
    // Four bytes leave 3 for text: 'a' and the two bytes of 你 fill them exactly. Without the 'a'
    // one byte stays free, too little for 好, so the copy ends after 你.
    copyGbkField(gbk, sizeof(gbk), "a\xC4\xE3\xBA\xC3");
    EXPECT_STREQ(gbk, "a\xC4\xE3");
    copyGbkField(gbk, sizeof(gbk), "\xC4\xE3\xBA\xC3");
    EXPECT_STREQ(gbk, "\xC4\xE3");
}

}  // namespace
