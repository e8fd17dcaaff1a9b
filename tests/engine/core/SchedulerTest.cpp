#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"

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

// The entries that have run lend their storage to later ones: what a call captured is let go
// when it has run, a timer keeps its own, and a long chain of calls scheduling calls (each
// reusing the last one's storage) runs them all in order.
TEST(Scheduler, EntriesThatHaveRunKeepNothingAndTheirSuccessorsRunInOrder) {
    tw::Scheduler s;
    int t = 0;
    auto captured = std::make_shared<int>(7);
    s.performAfter(&t, 0.1f, [captured] { EXPECT_EQ(*captured, 7); });
    int nTicks = 0;
    auto timerHeld = std::make_shared<int>(1);
    s.schedule(&t, "tick", 0.3f, [&nTicks, timerHeld](float) { ++nTicks; });
    EXPECT_EQ(captured.use_count(), 2);
    s.update(0.2f);
    EXPECT_EQ(captured.use_count(), 1) << "the call ran: nothing holds its capture";
    std::vector<int> order;
    std::function<void(int)> chain = [&](int n) {
        order.push_back(n);
        if (n < 100) s.performAfter(&t, 0.01f, [&chain, n] { chain(n + 1); });
    };
    chain(0);
    s.update(2.0f);
    ASSERT_EQ(order.size(), 101u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(nTicks, 7);
    EXPECT_EQ(timerHeld.use_count(), 2) << "the repeating timer still holds its capture";
    s.unscheduleAllForTarget(&t);
    EXPECT_EQ(timerHeld.use_count(), 1);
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

// Cancelling work of one target from inside another's call, at the same moment, keeps the
// due entry of the cancelled target from running; a target may schedule again right after.
TEST(SchedulerTargets, UnscheduleDuringATickAndRescheduleInTheSameTick) {
    tw::Scheduler s;
    int a = 0, b = 0, c = 0;
    std::vector<std::string> order;
    s.performAfter(&a, 1.0f, [&] {
        order.push_back("a");
        s.unscheduleAllForTarget(&b);
        s.performAfter(&b, 0.0f, [&] { order.push_back("b-again"); });
    });
    s.performAfter(&b, 1.0f, [&] { order.push_back("b"); });
    s.schedule(&b, "tick", 1.0f, [&](float) { order.push_back("b-tick"); });
    s.performAfter(&c, 1.0f, [&] { order.push_back("c"); });
    s.update(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "b-again"}));
    EXPECT_FALSE(s.isScheduled(&b, "tick"));
    EXPECT_EQ(s.pendingCount(), 0u);
    EXPECT_EQ(s.targetCount(), 0u);
}

// A repeating timer that cancels everything of its own target and schedules itself anew keeps
// only the new timer, at the new interval.
TEST(SchedulerTargets, TimerReplacesItselfFromInsideItsCall) {
    tw::Scheduler s;
    int t = 0;
    std::vector<double> ticks;
    s.performAfter(&t, 10.0f, [&] { ticks.push_back(-1); });
    std::function<void(float)> fast = [&](float) { ticks.push_back(s.time()); };
    s.schedule(&t, "tick", 1.0f, [&](float) {
        ticks.push_back(s.time());
        s.unscheduleAllForTarget(&t);
        s.schedule(&t, "tick", 0.25f, fast);
    });
    s.update(1.6f);
    EXPECT_EQ(ticks, (std::vector<double>{1.0, 1.25, 1.5}));
    EXPECT_TRUE(s.isScheduled(&t, "tick"));
    EXPECT_EQ(s.pendingCount(), 1u) << "the delayed call was cancelled with the old timer";
    s.update(20.0f);
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), -1.0), 0);
}

// Many targets on one scheduler: cancelling some, by key or all at once, leaves every other
// target's work in place and in order, and the index empties when everything has run.
TEST(SchedulerTargets, SeveralTargetsCancelIndependently) {
    tw::Scheduler s;
    constexpr int kTargets = 50;
    std::vector<int> targets(kTargets);
    std::vector<int> calls(kTargets), ticks(kTargets), updates(kTargets);
    for (int i = 0; i < kTargets; ++i) {
        s.performAfter(&targets[i], 0.5f + 0.01f * i, [&calls, i] { ++calls[i]; });
        s.schedule(&targets[i], "tick", 1.0f, [&ticks, i](float) { ++ticks[i]; });
        s.scheduleUpdate(&targets[i], i, [&updates, i](float) { ++updates[i]; });
    }
    EXPECT_EQ(s.targetCount(), static_cast<std::size_t>(kTargets));
    for (int i = 0; i < kTargets; i += 3) s.unscheduleAllForTarget(&targets[i]);
    for (int i = 1; i < kTargets; i += 3) s.unschedule(&targets[i], "tick");
    for (int i = 2; i < kTargets; i += 3) s.unscheduleUpdate(&targets[i]);
    s.update(2.0f);
    for (int i = 0; i < kTargets; ++i) {
        SCOPED_TRACE(i);
        const int kind = i % 3;
        EXPECT_EQ(calls[i], kind == 0 ? 0 : 1);
        EXPECT_EQ(ticks[i], kind == 2 ? 2 : 0);
        EXPECT_EQ(updates[i], kind == 2 ? 0 : (kind == 0 ? 0 : 1));
        EXPECT_EQ(s.isScheduled(&targets[i], "tick"), kind == 2);
        EXPECT_EQ(s.hasPendingCalls(&targets[i]), kind == 2);
    }
    for (int& target : targets) s.unscheduleAllForTarget(&target);
    EXPECT_EQ(s.pendingCount(), 0u);
    EXPECT_EQ(s.targetCount(), 0u);
}

// Many entries due at scattered moments, some cancelled from the middle of the waiting order
// by key or by target while others run: the rest run exactly in (due, scheduling) order.
TEST(SchedulerTargets, CancellingFromTheMiddleKeepsEveryOtherEntryInDueOrder) {
    tw::Scheduler s;
    constexpr int kTargets = 12;
    constexpr int kCalls = 300;
    std::vector<int> targets(kTargets);
    std::vector<std::pair<double, int>> expected;  // (due, scheduling number) of what must run
    std::vector<std::pair<double, int>> ran;
    unsigned state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7FFF; };
    for (int n = 0; n < kCalls; ++n) {
        const int nTarget = static_cast<int>(next() % kTargets);
        const float fDelay = static_cast<float>(next() % 40) / 8.0f;  // many equal moments
        s.performAfter(&targets[nTarget], fDelay, [&ran, &s, n] { ran.emplace_back(s.time(), n); });
        if (nTarget % 4 != 0) expected.emplace_back(fDelay, n);
        if (n % 50 == 0) s.schedule(&targets[nTarget], "t" + std::to_string(n), 100.0f, {});
    }
    for (int n = 0; n < kCalls; n += 50) {
        for (int& target : targets) s.unschedule(&target, "t" + std::to_string(n));
    }
    for (int t = 0; t < kTargets; t += 4) s.unscheduleAllForTarget(&targets[t]);
    EXPECT_EQ(s.pendingCount(), expected.size());
    std::sort(expected.begin(), expected.end());
    while (s.runNextDue()) {
    }
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(s.targetCount(), 0u);
}
}  // namespace
