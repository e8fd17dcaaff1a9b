/*
 * Bounds a mapped rectangle by mapping its four corners and taking their extremes, because a turn
 * or skew tilts the edges.
 */
#include "engine/nodes/Geometry.h"

#include <algorithm>

namespace tw {

Rect AffineTransform::applyToRect(const Rect& rect) const {
    Point corners[4] = {apply(rect.origin), apply(Point(rect.getMaxX(), rect.getMinY())),
                        apply(Point(rect.getMinX(), rect.getMaxY())),
                        apply(Point(rect.getMaxX(), rect.getMaxY()))};
    // Starting from a real corner, not 0, keeps the origin out of the bounds.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace tw
