/*
 * Checks the reference counting of Ref, the deferred release by AutoreleasePool and the RefPtr
 * holder. Probe objects count their own destruction through a pointer, so a test can tell exactly
 * when the last reference went away.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace {

struct Probe : tw::Ref {
    explicit Probe(int* deaths) : deaths(deaths) {}
    ~Probe() override { ++*deaths; }
    int* deaths;
};

TEST(Ref, LastReleaseDeletesAndLiveCountFollows) {
    int deaths = 0;
    long before = tw::Ref::liveCount();
    auto* probe = new Probe(&deaths);
    // A new object starts with one reference, so this makes two and two releases are needed.
    probe->retain();
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    EXPECT_EQ(tw::Ref::liveCount(), before + 1);
    probe->release();
    EXPECT_EQ(deaths, 0);
    probe->release();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(tw::Ref::liveCount(), before);
}

// Only objects made with new can be left behind, so only they are counted: a value on the
// stack is not, and the nothrow form counts like plain new, placement in own storage does not.
TEST(Ref, LiveCountFollowsNewAndDeleteOnly) {
    int deaths = 0;
    const long before = tw::Ref::liveCount();
    {
        Probe value(&deaths);
        EXPECT_EQ(tw::Ref::liveCount(), before);
    }
    EXPECT_EQ(deaths, 1);
    auto* fallible = new (std::nothrow) Probe(&deaths);
    ASSERT_NE(fallible, nullptr);
    EXPECT_EQ(tw::Ref::liveCount(), before + 1);
    alignas(Probe) unsigned char place[sizeof(Probe)];
    auto* placed = new (place) Probe(&deaths);
    EXPECT_EQ(tw::Ref::liveCount(), before + 1);
    // The storage is a local array, so the destructor is called directly; release would try to
    // delete it.
    placed->~Probe();
    fallible->release();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(tw::Ref::liveCount(), before);
}

TEST(Ref, AutoreleasedObjectLivesUntilDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    kept->autorelease();
    // Two references now: the drain gives up one, and the other keeps the object alive until the
    // release below.
    kept->retain();
    (new Probe(&deaths))->autorelease();
    EXPECT_EQ(deaths, 0);
    tw::AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, DrainReleasesObjectsAutoreleasedDuringDrain) {
    int deaths = 0;
    struct Chain : Probe {
        using Probe::Probe;
        // Puts a new object into the pool while the drain is destroying this one. The same drain
        // must release it too, hence two deaths and an empty pool.
        ~Chain() override { (new Probe(deaths))->autorelease(); }
    };
    (new Chain(&deaths))->autorelease();
    tw::AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(tw::AutoreleasePool::current().size(), 0u);
}

TEST(RefPtr, RetainsWhileHeldAndAdoptTakesOwnership) {
    int deaths = 0;
    {
        // adopt takes over the reference that new gave, without adding one; the copy then adds the
        // second.
        auto owner = tw::RefPtr<Probe>::adopt(new Probe(&deaths));
        tw::RefPtr<Probe> copy = owner;
        EXPECT_EQ(owner->getReferenceCount(), 2u);
        owner.reset();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace
