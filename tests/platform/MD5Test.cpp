#include <gtest/gtest.h>

#include <string>

#include "Classes/platform/MD5.h"

namespace {

struct DigestCase {
    const char* input;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const DigestCase kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

std::string hexOf(const unsigned char digest[16]) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

TEST(MD5Test, EncodeMeetsTheRfcSuiteInLowercaseHex) {
    for (const DigestCase& c : kRfcSuite) {
        EXPECT_EQ(MD5Encode(c.input), c.digest) << '"' << c.input << '"';
    }
}

TEST(MD5Test, DigestingInPiecesEqualsDigestingAtOnce) {
    // 200 bytes cover the block boundary and the padding's two cases (length byte fits the
    // last block or spills into a new one); split the input at every offset.
    std::string input;
    for (int i = 0; i < 200; ++i) input += static_cast<char>('!' + i % 90);
    for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 200u}) {
        const std::string whole = MD5Encode(input.substr(0, length).c_str());
        for (std::size_t split = 0; split <= length; ++split) {
            MD5_CTX context;
            MD5Init(&context);
            const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
            MD5Update(&context, bytes, split);
            MD5Update(&context, bytes + split, length - split);
            unsigned char digest[16];
            MD5Final(digest, &context);
            ASSERT_EQ(hexOf(digest), whole) << "length " << length << " split " << split;
        }
    }
}

TEST(MD5Test, KnownDigestsOfLongerAndNonAsciiTexts) {
    // A million 'a' (a common reference value) and a UTF-8 password, digested as its bytes.
    EXPECT_EQ(MD5Encode(std::string(1000000, 'a').c_str()), "7707d6ae4e027c70eea2a935c2296f21");
    EXPECT_EQ(MD5Encode("密码"), "a8105204604a0b11e916f3879aae3b0b");
}

TEST(MD5Test, NullTextIsDigestedAsEmpty) {
    EXPECT_EQ(MD5Encode(nullptr), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
