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

// A player's own centre takes the posts made while it is redirected to, and the outer one is
// named again once the redirect ends, also after a nested one.
TEST(NotificationCenter, RedirectSendsSharedPostsToAnotherCentreUntilItEnds) {
    tw::NotificationCenter& process = tw::NotificationCenter::shared();
    tw::NotificationCenter first, second;
    int owner = 0;
    std::vector<std::string> calls;
    process.addObserver(&owner, "n", [&](tw::Ref*) { calls.push_back("process"); });
    first.addObserver(&owner, "n", [&](tw::Ref*) { calls.push_back("first"); });
    second.addObserver(&owner, "n", [&](tw::Ref*) { calls.push_back("second"); });
    {
        tw::NotificationCenter::Redirect toFirst(first);
        tw::NotificationCenter::shared().postNotification("n");
        {
            tw::NotificationCenter::Redirect toSecond(second);
            tw::NotificationCenter::shared().postNotification("n");
        }
        tw::NotificationCenter::shared().postNotification("n");
    }
    tw::NotificationCenter::shared().postNotification("n");
    process.removeAllObservers(&owner);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first", "process"}));
}

// An observer added by a handler waits for the next post; one removed and added again by a
// handler under the same owner is called once, in its new place.
TEST(NotificationCenter, ObserversAddedDuringPostWaitForTheNextPost) {
    tw::NotificationCenter center;
    int first = 0, second = 0;
    std::vector<std::string> calls;
    center.addObserver(&first, "n", [&](tw::Ref*) {
        calls.push_back("first");
        if (calls.size() == 1) {
            center.removeObserver(&second, "n");
            center.addObserver(&second, "n", [&](tw::Ref*) { calls.push_back("again"); });
        }
    });
    center.addObserver(&second, "n", [&](tw::Ref*) { calls.push_back("second"); });
    center.postNotification("n");
    center.postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "again"}));
}

}  // namespace
