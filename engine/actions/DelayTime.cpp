/*
 * Creates autoreleased delays; a clone takes over the duration but no progress.
 */
#include "engine/actions/DelayTime.h"

namespace tw {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const { return create(m_duration); }

}  // namespace tw
