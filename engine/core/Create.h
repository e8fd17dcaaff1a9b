#pragma once

#include <new>
#include <utility>

namespace tw {

// The two-step creation of framework objects: makes a T, runs one of its init members with the
// given arguments and hands the new object to the autorelease pool. Returns nullptr, leaving
// nothing alive, when memory runs out or the init member refuses.
//   return tw::create<MainSysMenu>(&MainSysMenu::init);
template <class T, class Init, class... Args>
T* create(Init init, Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) return nullptr;
    if (!(object->*init)(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace tw
