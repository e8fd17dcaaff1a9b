#pragma once

#include "engine/actions/Action.h"

namespace tw {

// Does nothing for its duration; the pause inside sequences.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float /*t*/) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }
};

}  // namespace tw
