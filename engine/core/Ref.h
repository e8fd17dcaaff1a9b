#pragma once

#include <cstddef>

namespace tw {

// Ref is the base of every reference-counted object: event records, boxed numbers, screen
// nodes. An object starts with one reference owned by its creator; release() of the last
// reference deletes it. autorelease() hands that reference to the current autorelease pool,
// which releases it when the pool is drained (after every frame, or when a test drains it).
// Objects are counted while alive so that a test can check that nothing is left behind.
class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_referenceCount; }

    // Number of Ref objects alive in this process.
    static long liveCount();

private:
    unsigned m_referenceCount = 1;
};

}  // namespace tw
