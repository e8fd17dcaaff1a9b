#pragma once

#include <cstddef>
#include <new>

namespace tw {

// Ref is the base of every reference-counted object: event records, boxed numbers, screen
// nodes. An object starts with one reference owned by its creator; release() of the last
// reference deletes it. autorelease() hands that reference to the current autorelease pool,
// which releases it when the pool is drained (after every frame, or when a test drains it).
// Objects made with new are counted while alive so that a test can check that nothing is left
// behind; a Ref used as a value (on the stack or as a member) cannot leak and costs nothing
// but its fields.
class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return m_referenceCount; }

    // Number of Ref objects made with new and not yet deleted in this process.
    static long liveCount();

    // Every new and delete of a Ref-derived object passes through these, which keep the count.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* object) noexcept;
    static void operator delete(void* object, const std::nothrow_t&) noexcept;
    static void operator delete(void*, void*) noexcept {}

  private:
    unsigned m_referenceCount = 1;
};

}  // namespace tw
