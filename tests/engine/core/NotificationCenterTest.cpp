#include "engine/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace {

TEST(NotificationCenter, PostReachesObserversOfThatNameInOrderWithTheObject) {
    tw::NotificationCenter center;
    int first = 0, second = 0;
    tw::Ref object;
    std::vector<std::string> calls;
    center.addObserver(&first, "EVENT_SEND_CARD", [&](tw::Ref* o) {
        EXPECT_EQ(o, &object);
        calls.push_back("first");
    });
    center.addObserver(&second, "EVENT_SEND_CARD", [&](tw::Ref*) { calls.push_back("second"); });
    center.addObserver(&second, "EVENT_OUT_CARD", [&](tw::Ref*) { calls.push_back("other"); });
    center.postNotification("EVENT_SEND_CARD", &object);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST(NotificationCenter, ObserverRemovedDuringPostIsNotCalled) {
    tw::NotificationCenter center;
    int first = 0, second = 0;
    int secondCalls = 0;
    center.addObserver(&first, "n", [&](tw::Ref*) { center.removeAllObservers(&second); });
    center.addObserver(&second, "n", [&](tw::Ref*) { ++secondCalls; });
    center.postNotification("n");
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(center.observerCount("n"), 1u);
    center.removeObserver(&first, "n");
    EXPECT_EQ(center.observerCount("n"), 0u);
}

}  // namespace
