#pragma once

#include <utility>

namespace tw {

// RefPtr keeps one reference to a Ref-derived object for as long as it holds it: it retains
// on copy or assignment and releases when reset or destroyed. adopt() takes over a reference
// the caller already owns (a fresh `new`) without retaining again.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : m_object(object) {
        if (m_object) m_object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.m_object) {}
    RefPtr(RefPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    static RefPtr adopt(T* object) {
        RefPtr ptr;
        ptr.m_object = object;
        return ptr;
    }

    void reset() {
        if (m_object) std::exchange(m_object, nullptr)->release();
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

}  // namespace tw
