/*
 * Keeps one pool per thread and empties it in batches.
 */
#include "engine/core/AutoreleasePool.h"

#include "engine/core/Ref.h"

namespace tw {

AutoreleasePool& AutoreleasePool::current() {
    thread_local AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { m_objects.push_back(object); }

void AutoreleasePool::drain() {
    while (!m_objects.empty()) {
        std::vector<Ref*> batch;
        // Swapped out first, because a release may add to m_objects and invalidate the loop's
        // iterators.
        batch.swap(m_objects);
        for (Ref* object : batch) object->release();
    }
}

}  // namespace tw
