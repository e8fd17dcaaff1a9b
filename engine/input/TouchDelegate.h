#pragma once

#include <vector>

namespace tw {

class Touch;

// Receives touches from the TouchDispatcher. A targeted (single-touch) delegate is asked
// touchBegan for each new touch and gets that touch's moves and end only if it returned true.
// A standard delegate receives every touch that no swallowing delegate claimed, as sets.
class TouchDelegate {
  public:
    virtual ~TouchDelegate() = default;

    // Whether a new touch may be offered at all; one that is not shown (a hidden or closed
    // overlay) is passed over, whatever its own hit test would say.
    virtual bool isTouchable() const { return true; }

    virtual bool touchBegan(Touch* /*touch*/) { return false; }
    virtual void touchMoved(Touch* /*touch*/) {}
    virtual void touchEnded(Touch* /*touch*/) {}
    virtual void touchCancelled(Touch* /*touch*/) {}

    virtual void touchesBegan(const std::vector<Touch*>& /*touches*/) {}
    virtual void touchesMoved(const std::vector<Touch*>& /*touches*/) {}
    virtual void touchesEnded(const std::vector<Touch*>& /*touches*/) {}
    virtual void touchesCancelled(const std::vector<Touch*>& /*touches*/) {}
};

}  // namespace tw
