/*
 * Checks, over a table of tags and sizes around the limits 8 and 8184, which four-byte heads the
 * framing accepts as the start of a packet.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Classes/wire/PacketFraming.h"

namespace {

TEST(PacketFramingTest, AcceptsOnlyTheTagAndSizesAPacketCanHave) {
    struct Case {
        std::uint8_t tag;
        std::uint16_t size;
        bool head;
    };
    for (const Case& c :
         {Case{0x66, 8, true}, Case{0x66, 7, false}, Case{0x66, 0, false}, Case{0x66, 8184, true},
          Case{0x66, 8185, false}, Case{0x66, 0xFFFF, false}, Case{0x65, 100, false},
          Case{0x00, 8, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.tag) << " " << c.size);
        // The size travels low byte first: 8184 is 0x1FF8 and becomes 0xF8, 0x1F.
        const std::uint8_t head[4] = {c.tag, 0xAB, static_cast<std::uint8_t>(c.size),
                                      static_cast<std::uint8_t>(c.size >> 8)};
        EXPECT_EQ(PacketFraming::announcedSize(head), c.size);
        EXPECT_EQ(PacketFraming::isPacketHead(head), c.head);
        // isPacketSize sees no tag, so rows refused for their tag, such as 0x65 with size 100, say
        // nothing about it.
        if (c.tag == 0x66) {
            EXPECT_EQ(PacketFraming::isPacketSize(c.size), c.head);
        }
    }
}

}  // namespace
