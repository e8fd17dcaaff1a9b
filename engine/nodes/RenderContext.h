#pragma once

#include "engine/nodes/Geometry.h"

namespace tw {

class Backend;

// What a node needs while it draws: the backend, and the clip rectangle in force (design
// points) when a parent such as a list view clips its children.
struct RenderContext {
    Backend* backend = nullptr;
    bool clipped = false;
    Rect clip;
};

}  // namespace tw
