#pragma once

#include <vector>

#include "engine/nodes/Layer.h"

// A touch-set layer standing in for the table layer under overlays and dimming layers: it
// counts the touches that reach it.
class TouchSetRecorder : public tw::Layer {
  public:
    TouchSetRecorder() {
        setTouchMode(TouchMode::AllAtOnce);
        setTouchEnabled(true);
    }
    void touchesBegan(const std::vector<tw::Touch*>& touches) override {
        began += static_cast<int>(touches.size());
    }
    int began = 0;
};
