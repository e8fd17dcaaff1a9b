#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Classes/rules/FairShuffle.h"
#include "Classes/table/HandRecorder.h"
#include "Classes/table/ReplayTable.h"
#include "Classes/table/TableSimulation.h"
#include "engine/core/Random.h"
#include "tests/support/ReplayMatchesLive.h"

namespace {

ReplayTable replayed(const HandRecord& record, const std::optional<DealingOrder>& order) {
    ReplayTable table(record.wOwnChair, order);
    for (const auto& message : record.messages) EXPECT_EQ(table.apply(message), "");
    return table;
}

// Hands of three computer players, each replayed from chair 0's record: with the seed every
// chair's hand, melds and pile end as the live table's; without it the own chair's do, and
// the others' hands are the ones the end opened.
TEST(ReplayTableTest, RecordedHandsReplayToTheLiveFinalTable) {
    tw::seedRandom(8080);
    TableSimulation simulation;
    int nMelds = 0;
    for (int n = 0; n < 400; ++n) {
        SCOPED_TRACE(testing::Message() << "hand " << n);
        HandRecorder recorder(0, &simulation);
        simulation.server().setSeat(0, &recorder);
        TableSimulation::HandResult result;
        ASSERT_TRUE(simulation.playHand(result));
        const LocalGameServer& server = simulation.server();
        const HandRecord& record = recorder.record();

        const ReplayTable open = replayed(record, dealingOrder(result.seed));
        const ReplayTable own = replayed(record, std::nullopt);
        expectReplayMatchesLive(open, server);
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            SCOPED_TRACE(testing::Message() << "chair " << wChairID);
            EXPECT_EQ(own.chair(wChairID).melds, open.chair(wChairID).melds);
            EXPECT_EQ(own.chair(wChairID).discards, open.chair(wChairID).discards);
            EXPECT_EQ(own.chair(wChairID).nHidden, 0);
            nMelds += static_cast<int>(open.chair(wChairID).melds.size());
        }
        for (WORD w = 0; w < GAME_PLAYER; ++w) EXPECT_EQ(own.chair(w).hand, open.chair(w).hand);
        simulation.server().setSeat(0, &simulation);
    }
    EXPECT_GT(nMelds, 10) << "the hands should have claims and kongs to follow";
}

}  // namespace
