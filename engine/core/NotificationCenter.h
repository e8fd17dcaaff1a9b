#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw {

class Ref;

// NotificationCenter delivers named events synchronously: postNotification() calls every
// observer registered for the name, in the order they registered, with the posted object.
// The room client posts each received message this way ("EVENT_SEND_CARD" …). Observers may
// register or leave while a post is being delivered; one that leaves is not called again.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter& shared();

    void addObserver(const void* observer, const std::string& name, Handler handler);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    void postNotification(const std::string& name, Ref* object = nullptr);
    std::size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        std::uint64_t id;
        const void* observer;
        std::string name;
        Handler handler;
    };
    std::uint64_t m_nextId = 0;
    std::vector<Observer> m_observers;
};

}  // namespace tw
