/*
 * Plays two hands with bots and checks, from the recorded packets alone, that each chair could
 * verify its own deal. heardBy sorts a chair's packets into notices, starts and ends and keeps
 * their positions, which gives the order of events. The test then recomputes the commitment and
 * the chair's tiles from the revealed seed and compares them with what was sent.
 */
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Classes/platform/PlatformCommands.h"
#include "Classes/platform/TableFrameMessages.h"
#include "Classes/rules/FairShuffle.h"
#include "Classes/table/FairDealNotice.h"
#include "Classes/table/GameProtocol.h"
#include "engine/core/Random.h"
#include "tests/server/room/RoomTableFixture.h"

namespace {

// A chair's packets in order, as what the fair deal check needs of them.
struct Heard {
    // notices and noticeAt grow together, as do starts and startAt, so one index serves both lists
    // of a pair.
    std::vector<FairDealNotice> notices;
    std::vector<std::size_t> noticeAt;  // index of each notice among the packets
    std::vector<std::size_t> startAt;
    std::vector<std::size_t> endAt;
    std::vector<CMD_S_GameStart> starts;
};

Heard heardBy(const std::vector<SentPacket>& packets) {
    Heard heard;
    for (std::size_t i = 0; i < packets.size(); ++i) {
        const SentPacket& packet = packets[i];
        if (packet.wMainCmdID == MDM_GF_FRAME && packet.wSubCmdID == SUB_GF_MESSAGE) {
            CMD_GF_Message message{};
            std::memcpy(&message, packet.data.data(),
                        std::min(packet.data.size(), sizeof(message)));
            // Any frame message to a chair is taken for a fair deal notice, so one of another type
            // or with other text fails the test.
            EXPECT_EQ(message.wMessageType, SMT_INFO);
            EXPECT_EQ(packet.data.size(), MESSAGE_HEAD_SIZE + message.wMessageLength);
            const auto notice = FairDealNotice::parse(message.szContent);
            EXPECT_TRUE(notice.has_value()) << message.szContent;
            // Skips both lists, which keeps notices and noticeAt in step.
            if (!notice) continue;
            heard.notices.push_back(*notice);
            heard.noticeAt.push_back(i);
        } else if (packet.wMainCmdID == MDM_GF_GAME && packet.wSubCmdID == SUB_S_GAME_START) {
            CMD_S_GameStart start{};
            std::memcpy(&start, packet.data.data(), sizeof(start));
            heard.starts.push_back(start);
            heard.startAt.push_back(i);
        } else if (packet.wMainCmdID == MDM_GF_GAME && packet.wSubCmdID == SUB_S_GAME_END) {
            heard.endAt.push_back(i);
        }
    }
    return heard;
}

// Zero entries are empty places: the start message has room for the banker's extra tile, which the
// other chairs lack. Sorting makes the comparison independent of the order in which tiles are
// sent.
std::vector<BYTE> ownTiles(const CMD_S_GameStart& start) {
    std::vector<BYTE> tiles;
    for (BYTE tile : start.cbCardData) {
        if (tile != 0) tiles.push_back(tile);
    }
    std::sort(tiles.begin(), tiles.end());
    return tiles;
}

}  // namespace

// Every chair hears the commitment before each deal and the seed after each hand; the seed
// matches the commitment and deals the chair exactly the tiles the server gave it.
TEST_F(RoomTableTest, EachHandIsCommittedBeforeItsDealAndItsSeedDealsWhatEachChairGot) {
    tw::seedRandom(1919);
    const BYTE cbPiao[GAME_PLAYER] = {0, 0, 0};
    seatBots(cbPiao);
    ASSERT_TRUE(runUntilSettled(1));
    // The second hand starts only once the chairs are ready again.
    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) table->setReady(wChairID);
    ASSERT_TRUE(runUntilSettled(2));
    // Lets one more second pass before the packets are counted, so a notice sent late or once too
    // often in that time is seen too.
    scheduler.update(1.0f);

    for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
        SCOPED_TRACE(testing::Message() << "chair " << wChairID);
        const Heard heard = heardBy(packets[wChairID]);
        // These counts must hold before the loop indexes the lists, hence ASSERT.
        ASSERT_EQ(heard.notices.size(), 4u);
        ASSERT_EQ(heard.starts.size(), 2u);
        ASSERT_EQ(heard.endAt.size(), 2u);
        for (std::size_t nHand = 0; nHand < 2; ++nHand) {
            // Notices alternate between commitment and seed: the first hand has indexes 0 and 1,
            // the second 2 and 3. Hand numbers start at 1.
            const FairDealNotice& commit = heard.notices[2 * nHand];
            const FairDealNotice& reveal = heard.notices[2 * nHand + 1];
            EXPECT_EQ(commit.kind, FairDealNotice::Kind::Commitment);
            EXPECT_EQ(reveal.kind, FairDealNotice::Kind::Seed);
            EXPECT_EQ(commit.dwHandNumber, nHand + 1);
            EXPECT_EQ(reveal.dwHandNumber, nHand + 1);
            EXPECT_EQ(commit.wTableID, table->getTableID());
            // The order is the point of the scheme: a commitment sent after the deal would bind
            // the server to nothing, and a seed sent before the end would give away the hidden
            // tiles.
            EXPECT_LT(heard.noticeAt[2 * nHand], heard.startAt[nHand]);
            EXPECT_GT(heard.noticeAt[2 * nHand + 1], heard.endAt[nHand]);

            const auto seed = HandSeed::fromHex(reveal.hex);
            ASSERT_TRUE(seed.has_value());
            // The table and hand number go into the commitment with the seed, so a commitment made
            // for another table or hand does not match.
            EXPECT_EQ(tw::toHex(handCommitment(*seed, commit.wTableID, commit.dwHandNumber)),
                      commit.hex);
            const DealingOrder order = dealingOrder(*seed);
            // A chair's hand is a run of HAND_CARD_COUNT tiles from its deal position in the order
            // the seed gives.
            std::vector<BYTE> dealt(order.begin() + dealPosition(wChairID),
                                    order.begin() + dealPosition(wChairID) + HAND_CARD_COUNT);
            // The banker's start message already includes the first draw, so that tile is added
            // for the banker alone.
            if (heard.starts[nHand].wBankerUser == wChairID)
                dealt.push_back(order[drawPosition(0)]);
            std::sort(dealt.begin(), dealt.end());
            EXPECT_EQ(ownTiles(heard.starts[nHand]), dealt);
        }
        // Indexes 1 and 3 are the two seeds. A seed used again would let anyone who heard the
        // first hand's work out the second deal.
        EXPECT_NE(heard.notices[1].hex, heard.notices[3].hex);
    }
}
