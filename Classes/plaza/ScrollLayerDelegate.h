#pragma once

#include "engine/nodes/Geometry.h"

class ScrollLayer;

// Hears a tap on a page of a ScrollView, at a point in the page's coordinates.
class ScrollLayerDelegate {
  public:
    virtual ~ScrollLayerDelegate() = default;
    virtual void scrollLayerTouchBeganPoint(ScrollLayer* page, const tw::Point& point) = 0;
};
