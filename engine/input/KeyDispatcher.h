#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/KeyDelegate.h"

namespace tw {

// Hands each key to delegates by priority, lower value first as with touches (the help
// overlay -130, alert dialogs -129, menus -128, the table 0); among equal priorities the one
// registered last is asked first, so the newest screen or dialog answers before what lies
// under it. The first delegate that uses the key ends its delivery. Delegates may be added or
// removed while a key is being handled; a removed one is not called again. Delegates are not
// retained: each removes itself before it goes away.
class KeyDispatcher {
  public:
    void addDelegate(KeyDelegate* delegate, int priority);
    void removeDelegate(KeyDelegate* delegate);
    void removeAllDelegates() { m_handlers.clear(); }
    bool hasDelegate(const KeyDelegate* delegate) const;
    std::size_t delegateCount() const { return m_handlers.size(); }

    // True when some delegate used the key.
    bool handle(const KeyEvent& key);

  private:
    struct Handler {
        KeyDelegate* delegate;
        int priority;
        std::uint64_t order;
    };
    std::vector<Handler> m_handlers;
    std::uint64_t m_nextOrder = 0;
};

}  // namespace tw
