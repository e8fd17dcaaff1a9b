#pragma once

#include "engine/nodes/Node.h"

namespace tw {

// The root of what the window shows, the size of the window; the Director runs one at a time.
class Scene : public Node {
  public:
    static Scene* create();
    Scene();
};

}  // namespace tw
