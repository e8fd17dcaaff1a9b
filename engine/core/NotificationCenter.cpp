/*
 * Keeps a list of handlers per event name and calls them on the posting thread. Each registration
 * gets a rising id, and a post works from a snapshot of ids, looking each one up again just before
 * its call. The registration lists have no lock, so a centre shared by threads needs outside
 * ordering; the redirect pointer is per thread.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace tw {

namespace {
thread_local NotificationCenter* t_redirected = nullptr;
}  // namespace

// Remembers the redirect it covers, so nested ones must end in reverse order of creation.
NotificationCenter::Redirect::Redirect(NotificationCenter& center) : m_outer(t_redirected) {
    t_redirected = &center;
}

NotificationCenter::Redirect::~Redirect() { t_redirected = m_outer; }

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return t_redirected ? *t_redirected : center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name,
                                     Handler handler) {
    m_byName[name].push_back(Observer{m_nextId++, observer, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    const auto found = m_byName.find(name);
    if (found == m_byName.end()) return;
    // Erasing keeps the remaining order, which the binary search in findHandler() relies on.
    std::erase_if(found->second, [&](const Observer& o) { return o.observer == observer; });
}

void NotificationCenter::removeAllObservers(const void* observer) {
    for (auto& [name, observers] : m_byName) {
        std::erase_if(observers, [&](const Observer& o) { return o.observer == observer; });
    }
}

const NotificationCenter::Handler* NotificationCenter::findHandler(const std::string& name,
                                                                   std::uint64_t id) const {
    const auto found = m_byName.find(name);
    if (found == m_byName.end()) return nullptr;
    const Observers& observers = found->second;
    const auto at = std::lower_bound(observers.begin(), observers.end(), id,
                                     [](const Observer& o, std::uint64_t v) { return o.id < v; });
    // With ids 0 and 2 left, a search for 1 lands on 2; the comparison turns that into null.
    return at != observers.end() && at->id == id ? &at->handler : nullptr;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    const auto found = m_byName.find(name);
    if (found == m_byName.end()) return;
    // The ids first: a handler may add or remove observers while the post is delivered.
    std::vector<std::uint64_t> ids;
    ids.reserve(found->second.size());
    // An observer added during the post has no id here, so it first hears the next one.
    for (const Observer& o : found->second) ids.push_back(o.id);
    for (std::uint64_t id : ids) {
        const Handler* current = findHandler(name, id);
        if (current == nullptr) continue;
        // Copied because the handler may remove itself or grow the list, which would destroy or
        // move the stored function while it runs.
        Handler handler = *current;
        handler(object);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? 0 : found->second.size();
}

}  // namespace tw
