#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Scheduler, EqualDelaysRunInSchedulingOrderAcrossFrames) {
    tw::Scheduler s;
    std::vector<std::string> order;
    int t = 0;
    s.performAfter(&t, 0.5f, [&] { order.push_back("a"); });
    s.performAfter(&t, 0.2f, [&] { order.push_back("early"); });
    s.performAfter(&t, 0.5f, [&] { order.push_back("b"); });
    s.performAfter(&t, 0.5f, [&] { order.push_back("c"); });
    s.update(0.1f);
    EXPECT_TRUE(order.empty());
    s.update(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "a", "b", "c"}));
}

TEST(Scheduler, DelayScheduledInsideACallCountsFromItsDueTime) {
    tw::Scheduler s;
    int t = 0;
    double ranAt = -1;
    s.performAfter(&t, 1.0f, [&] {
        EXPECT_DOUBLE_EQ(s.time(), 1.0);
        s.performAfter(&t, 0.5f, [&] { ranAt = s.time(); });
    });
    s.update(3.0f);  // one long frame still runs the chain at its exact moments
    EXPECT_DOUBLE_EQ(ranAt, 1.5);
    EXPECT_DOUBLE_EQ(s.time(), 3.0);
}

TEST(Scheduler, RepeatingTimerRunsEachIntervalUntilItUnschedulesItself) {
    tw::Scheduler s;
    int t = 0;
    std::vector<double> ticks;
    s.schedule(&t, "tick", 1.0f, [&](float dt) {
        EXPECT_FLOAT_EQ(dt, 1.0f);
        ticks.push_back(s.time());
        if (ticks.size() == 3) s.unschedule(&t, "tick");
    });
    EXPECT_TRUE(s.isScheduled(&t, "tick"));
    for (int i = 0; i < 600; ++i) s.update(1.0f / 60);
    EXPECT_EQ(ticks, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_FALSE(s.isScheduled(&t, "tick"));
}

TEST(Scheduler, UpdatesRunByPriorityAndTargetsCancelEverything) {
    tw::Scheduler s;
    int a = 0, b = 0;
    std::vector<std::string> order;
    s.scheduleUpdate(&a, 5, [&](float) { order.push_back("a5"); });
    s.scheduleUpdate(&b, -1, [&](float) { order.push_back("b-1"); });
    s.performAfter(&a, 0.0f, [&] { order.push_back("a-call"); });
    s.schedule(&a, "k", 0.5f, [&](float) { order.push_back("a-timer"); });
    s.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"b-1", "a5", "a-call"}));
    s.unscheduleAllForTarget(&a);
    order.clear();
    s.update(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"b-1"}));
    EXPECT_FALSE(s.hasPendingCalls(&a));
}

TEST(Scheduler, RunNextDueSkipsIdleTime) {
    tw::Scheduler s;
    int t = 0;
    int runs = 0;
    s.performAfter(&t, 7.0f, [&] { ++runs; });
    s.performAfter(&t, 7.0f, [&] { ++runs; });
    EXPECT_DOUBLE_EQ(s.nextDueTime(), 7.0);
    EXPECT_TRUE(s.runNextDue());
    EXPECT_EQ(runs, 2);
    EXPECT_DOUBLE_EQ(s.time(), 7.0);
    EXPECT_FALSE(s.runNextDue());
    EXPECT_LT(s.nextDueTime(), 0);
}

}  // namespace
