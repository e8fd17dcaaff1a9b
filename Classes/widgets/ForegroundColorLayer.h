#pragma once

#include "engine/nodes/LayerColor.h"

namespace tw {
class Touch;
}

// A translucent rectangle that blocks touches under it: the table covers tiles that may not
// be picked with it. While on stage it takes single touches at priority 0 and swallows
// those that begin inside its rectangle, so they never reach the touch-set handlers below.
class ForegroundColorLayer : public tw::LayerColor {
  public:
    static constexpr int kTouchPriority = 0;

    // The layer, released at the end of the frame unless retained; none on failure.
    static ForegroundColorLayer* layerWithColor(const tw::Color4B& color, float width,
                                                float height);

    // Its rectangle: the position as lower left corner, the content size as size.
    tw::Rect rect() const;

    void registerWithTouchDispatcher() override;
    bool touchBegan(tw::Touch* touch) override;
};
