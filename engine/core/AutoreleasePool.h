#pragma once

#include <cstddef>
#include <vector>

namespace tw {

class Ref;

// AutoreleasePool holds references handed over by Ref::autorelease() and releases them all
// on drain(). Each thread has its own current pool (the game's main thread, or a server's
// I/O thread); the frame loop drains it after every frame, a test whenever it likes.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void addObject(Ref* object);
    // Releases every object added so far, including those autoreleased while draining.
    void drain();
    std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

}  // namespace tw
