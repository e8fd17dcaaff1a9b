#pragma once

#include "engine/input/KeyEvent.h"

namespace tw {

// Receives keys from the KeyDispatcher. keyPressed answers true when it used the key, which
// then goes no further.
class KeyDelegate {
  public:
    virtual ~KeyDelegate() = default;
    virtual bool keyPressed(const KeyEvent& key) = 0;
};

}  // namespace tw
