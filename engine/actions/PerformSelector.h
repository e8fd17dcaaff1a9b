#pragma once

#include <functional>

namespace tw {

class Node;

// Calls `call` after `delay` seconds of `host`'s time: adds an empty child node to host, runs
// DelayTime(delay) then the call on it, then removes the empty node. The call is cancelled with
// the host (its removal with clean-up), and paused with it. The base of the delayed member calls
// of the screens.
void performSelector(Node* host, float delay, std::function<void()> call);

}  // namespace tw
