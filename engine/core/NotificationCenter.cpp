#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace tw {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name,
                                     Handler handler) {
    m_observers.push_back(Observer{m_nextId++, observer, name, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    std::erase_if(m_observers,
                  [&](const Observer& o) { return o.observer == observer && o.name == name; });
}

void NotificationCenter::removeAllObservers(const void* observer) {
    std::erase_if(m_observers, [&](const Observer& o) { return o.observer == observer; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    std::vector<std::uint64_t> ids;
    for (const Observer& o : m_observers) {
        if (o.name == name) ids.push_back(o.id);
    }
    for (std::uint64_t id : ids) {
        auto it = std::find_if(m_observers.begin(), m_observers.end(),
                               [id](const Observer& o) { return o.id == id; });
        if (it == m_observers.end()) continue;
        Handler handler = it->handler;
        handler(object);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(
        m_observers.begin(), m_observers.end(), [&](const Observer& o) { return o.name == name; }));
}

}  // namespace tw
