/*
 * Objects delete themselves when their last reference is released, while the class's own operator
 * new and delete keep a process-wide tally of those on the heap. The tally is atomic;
 * m_referenceCount is a plain integer, so callers must not retain or release one object from
 * several threads at once.
 */
#include "engine/core/Ref.h"

#include <atomic>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Precondition.h"

namespace tw {

namespace {
std::atomic<long> g_liveRefs{0};
}

void* Ref::operator new(std::size_t size) {
    void* object = ::operator new(size);
    // Counted after the allocation, so one that throws leaves the tally unchanged.
    g_liveRefs.fetch_add(1, std::memory_order_relaxed);
    return object;
}

void* Ref::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* object = ::operator new(size, std::nothrow);
    if (object != nullptr) g_liveRefs.fetch_add(1, std::memory_order_relaxed);
    return object;
}

void Ref::operator delete(void* object) noexcept {
    if (object == nullptr) return;
    g_liveRefs.fetch_sub(1, std::memory_order_relaxed);
    ::operator delete(object);
}

void Ref::operator delete(void* object, const std::nothrow_t&) noexcept {
    Ref::operator delete(object);
}

void Ref::retain() {
    if (!TW_PRECONDITION("engine/core/Ref", m_referenceCount > 0)) return;
    ++m_referenceCount;
}

void Ref::release() {
    if (!TW_PRECONDITION("engine/core/Ref", m_referenceCount > 0)) return;
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

long Ref::liveCount() { return g_liveRefs.load(std::memory_order_relaxed); }

}  // namespace tw
