/*
 * Keeps key handlers in the order they were registered and sorts a copy for each key, so the
 * stored list is never reordered.
 */
#include "engine/input/KeyDispatcher.h"

#include <algorithm>

namespace tw {

void KeyDispatcher::addDelegate(KeyDelegate* delegate, int priority) {
    if (!delegate || hasDelegate(delegate)) return;
    m_handlers.push_back(Handler{delegate, priority, m_nextOrder++});
}

void KeyDispatcher::removeDelegate(KeyDelegate* delegate) {
    std::erase_if(m_handlers, [delegate](const Handler& h) { return h.delegate == delegate; });
}

bool KeyDispatcher::hasDelegate(const KeyDelegate* delegate) const {
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [delegate](const Handler& h) { return h.delegate == delegate; });
}

bool KeyDispatcher::handle(const KeyEvent& key) {
    // keyPressed may add or remove delegates, so the loop walks a copy; one added meanwhile first
    // sees the next key.
    std::vector<Handler> order = m_handlers;
    std::stable_sort(order.begin(), order.end(), [](const Handler& a, const Handler& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.order > b.order;
    });
    for (const Handler& handler : order) {
        // Asks the live list, since an earlier delegate in this pass may have removed, and even
        // destroyed, this one.
        if (!hasDelegate(handler.delegate)) continue;
        if (handler.delegate->keyPressed(key)) return true;
    }
    return false;
}

}  // namespace tw
