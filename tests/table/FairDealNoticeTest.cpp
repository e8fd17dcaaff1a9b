/*
 * Checks the text form of the fair-deal notices in both directions: what text() writes, parse()
 * must read back field by field, and a text that departs from the form must give no result at all.
 */
#include <gtest/gtest.h>

#include "Classes/table/FairDealNotice.h"

namespace {

// 64 hex digits, the length a notice needs; the cases with 63 or 65 are refused.
const std::string kHex = "4b954f781f24a2037bb02a37c2395dc8616243b55979d880689d1a34bc7fa450";

TEST(FairDealNoticeTest, BothMessagesReadBackAsWritten) {
    for (auto kind : {FairDealNotice::Kind::Commitment, FairDealNotice::Kind::Seed}) {
        FairDealNotice notice;
        notice.kind = kind;
        notice.wTableID = 29;
        // Above 2147483647, so reading the hand number as a signed 32-bit value would fail here.
        notice.dwHandNumber = 4000000000u;
        notice.hex = kHex;
        const auto parsed = FairDealNotice::parse(notice.text());
        ASSERT_TRUE(parsed.has_value()) << notice.text();
        EXPECT_EQ(parsed->kind, kind);
        EXPECT_EQ(parsed->wTableID, 29);
        EXPECT_EQ(parsed->dwHandNumber, 4000000000u);
        EXPECT_EQ(parsed->hex, kHex);
    }
    // The short text keeps the hand number and the first eight digits.
    EXPECT_EQ(FairDealNotice::parse("DEAL-COMMIT T3 H12 " + kHex)->shortText(),
              "第12局发牌承诺 4b954f78…");
}

// Other room messages, and anything near the form, are not taken for a notice.
TEST(FairDealNoticeTest, OtherTextsAreNotNotices) {
    // Most cases break one rule of the form, such as a doubled space, swapped fields or table
    // 70000, which exceeds the 16-bit limit of 65535.
    const std::string cases[] = {
        "",
        "欢迎来到新手房",
        "DEAL-COMMIT T3 H12",
        "DEAL-COMMIT T3 H12 " + kHex.substr(1),
        "DEAL-COMMIT T3 H12 " + kHex + "0",
        "DEAL-COMMIT T3 H12 " + kHex.substr(0, 63) + "x",
        "DEAL-COMMIT T3  H12 " + kHex,
        "DEAL-COMMIT T70000 H12 " + kHex,
        "DEAL-COMMIT H12 T3 " + kHex,
        "DEAL-COMMITT3 H12 " + kHex,
        "DEAL-REVEAL T3 H12 " + kHex,
        "DEAL-SEED T-1 H12 " + kHex,
        "DEAL-SEED T3 H " + kHex,
    };
    for (const std::string& text : cases) EXPECT_FALSE(FairDealNotice::parse(text)) << text;
}

}  // namespace
