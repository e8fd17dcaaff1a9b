#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/core/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"

namespace tw {

// Hands touches to delegates by priority, lower value first (alert dialogs -129, menus -128,
// overlays -1, dimming layers 0); equal priorities in order of registration. For a new touch
// each targeted delegate is asked touchBegan in turn; one that returns true claims the touch
// and gets its moves and end; if it swallows, the touch goes no further. Touches not
// swallowed then go to the standard (touch-set) delegates; their moves and end follow only to
// those that saw the touch begin. A delegate that is not touchable (a hidden overlay) is
// offered no new touch. Delegates may be added or removed while a touch is being handled; a
// removed one is not called again. Delegates are not retained: each removes itself before it
// goes away (layers do so when leaving the stage).
class TouchDispatcher {
  public:
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool hasDelegate(const TouchDelegate* delegate) const;
    std::size_t delegateCount() const { return m_handlers.size(); }

    // Touches that begin outside the area (design points: the bars around a letterboxed
    // table) are ignored; without an area every touch counts.
    void setTouchArea(const Rect& area) {
        m_area = area;
        m_hasArea = true;
    }

    // While disabled (during scene transitions) new touches are ignored.
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    void handle(const TouchEvent& event);
    // Cancels every touch in progress (a scene change, the window losing focus).
    void cancelAllTouches();

  private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool targeted;
        bool swallows;
        std::uint64_t order;
    };
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<TouchDelegate*> claimedBy;
        std::vector<TouchDelegate*> standardBegan;  // touch-set delegates that saw it begin
    };
    void began(const TouchEvent& event);
    void continued(const TouchEvent& event);
    std::vector<Handler> snapshot() const;
    bool isRegistered(const TouchDelegate* delegate) const;
    bool offersNewTouch(const TouchDelegate* delegate) const;

    std::vector<Handler> m_handlers;
    std::map<int, ActiveTouch> m_active;
    std::uint64_t m_nextOrder = 0;
    bool m_dispatchEvents = true;
    bool m_hasArea = false;
    Rect m_area;
};

}  // namespace tw
