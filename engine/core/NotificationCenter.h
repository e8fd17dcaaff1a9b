#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

class Ref;

// NotificationCenter delivers named events synchronously: postNotification() calls every
// observer registered for the name, in the order they registered, with the posted object.
// The room client posts each received message this way ("EVENT_SEND_CARD" …). Observers may
// register or leave while a post is being delivered; one that leaves is not called again.
// Observers are kept by name, so a post costs the observers of its name only.
class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    // While a Redirect lives, shared() on its thread names another centre. Many headless
    // players in one process each keep their own centre this way, so that the records one
    // connection posts reach only the observers of that connection's player.
    class Redirect {
    public:
        explicit Redirect(NotificationCenter& center);
        ~Redirect();
        Redirect(const Redirect&) = delete;
        Redirect& operator=(const Redirect&) = delete;

    private:
        NotificationCenter* m_outer;
    };

    // The process's centre, or the one a live Redirect of this thread names.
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
        Handler handler;
    };
    using Observers = std::vector<Observer>;  // in registration order, so by rising id

    const Handler* findHandler(const std::string& name, std::uint64_t id) const;

    std::uint64_t m_nextId = 0;
    std::unordered_map<std::string, Observers> m_byName;
};

}  // namespace tw
