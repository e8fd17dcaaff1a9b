/*
 * Plays 3000 seeded hands on one TableSimulation, so state left by one hand carries into the next.
 * A step observer counts inconsistent table states during play, and the loop checks each finished
 * hand's record: zero-sum scores, an empty wall after a draw and the expected banker. The test
 * also needs at least one won and one drawn hand, so neither branch goes unexercised.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "Classes/table/TableSimulation.h"
#include "engine/core/Precondition.h"
#include "engine/core/Random.h"

// Thousands of hands of three computer players, checked after every step of play.
TEST(TableProperties, ManySimulatedHandsKeepTheTableConsistent) {
    tw::seedRandom(20261222);
    tw::PreconditionCapture preconditions;
    TableSimulation simulation;
    long nInconsistentSteps = 0;
    simulation.setStepObserver([&] {
        if (!simulation.server().tableIsOk()) ++nInconsistentSteps;
    });

    long nWon = 0;
    long nDrawn = 0;
    WORD wBankerUser = INVALID_CHAIR;
    for (int nHand = 0; nHand < 3000; ++nHand) {
        TableSimulation::HandResult result;
        ASSERT_TRUE(simulation.playHand(result)) << "hand " << nHand << " did not finish";
        const GameEndInfo& end = *result.pGameEnd;
        SCOPED_TRACE(nHand);
        ASSERT_TRUE(simulation.server().tableIsOk());
        EXPECT_EQ(std::accumulate(std::begin(end.lGameScore), std::end(end.lGameScore), 0L), 0);
        if (wBankerUser != INVALID_CHAIR) {
            EXPECT_EQ(result.wBankerUser, wBankerUser);
        }

        // The next banker: the winner (of two, the higher chair); after a drawn hand the same.
        wBankerUser = result.wBankerUser;
        // The scan runs upwards and a later match overwrites an earlier one: winners 0 and 1 give
        // banker 1. With no winner the value set above stands.
        for (WORD wChairID = 0; wChairID < GAME_PLAYER; ++wChairID) {
            if (end.dwChiHuKind[wChairID] == WIK_CHI_HU) wBankerUser = wChairID;
        }
        if (end.wProvideUser == INVALID_CHAIR) {
            ++nDrawn;
            EXPECT_EQ(result.cbLeftCardCount, 0);
        } else {
            ++nWon;
        }
        EXPECT_EQ(simulation.server().getBankerUser(), wBankerUser);
    }
    EXPECT_EQ(nInconsistentSteps, 0);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(preconditions.reports().empty()) << preconditions.reports().front().function << ": "
                                                 << preconditions.reports().front().expression;
    EXPECT_GT(nWon, 0);
    EXPECT_GT(nDrawn, 0);
}
