#include "engine/core/Ref.h"

#include <atomic>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Precondition.h"

namespace tw {

namespace {
std::atomic<long> g_liveRefs{0};
}

Ref::Ref() { ++g_liveRefs; }

Ref::~Ref() { --g_liveRefs; }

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

long Ref::liveCount() { return g_liveRefs.load(); }

}  // namespace tw
