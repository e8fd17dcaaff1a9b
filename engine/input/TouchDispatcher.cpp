/*
 * Follows each finger by id from its first contact to its end. A new touch goes through began,
 * which records in m_active who claimed it or saw it begin; later events go through continued,
 * which calls only those recorded. Callbacks may register, remove or cancel from inside, so the
 * loops walk copies and check the live list or map again before relying on a delegate or an entry.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

namespace tw {

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate || isRegistered(delegate)) return;
    m_handlers.push_back(Handler{delegate, priority, true, swallowsTouches, m_nextOrder++});
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate || isRegistered(delegate)) return;
    m_handlers.push_back(Handler{delegate, priority, false, false, m_nextOrder++});
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    std::erase_if(m_handlers, [delegate](const Handler& h) { return h.delegate == delegate; });
    // Also drops its claims, so that a delegate registered again in mid-touch gets no later moves
    // or end of a touch it had claimed.
    for (auto& [id, active] : m_active) std::erase(active.claimedBy, delegate);
}

void TouchDispatcher::removeAllDelegates() {
    m_handlers.clear();
    m_active.clear();
}

// Takes effect from the next snapshot; the order number stays, so among equal priorities the
// delegate keeps its place by registration.
void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (Handler& h : m_handlers) {
        if (h.delegate == delegate) h.priority = priority;
    }
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return isRegistered(delegate);
}

bool TouchDispatcher::offersNewTouch(const TouchDelegate* delegate) const {
    return isRegistered(delegate) && delegate->isTouchable();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [delegate](const Handler& h) { return h.delegate == delegate; });
}

// Returns a sorted copy, so m_handlers may change while it is walked: -129 comes before -128, and
// two handlers at 0 go by the lower order number.
std::vector<TouchDispatcher::Handler> TouchDispatcher::snapshot() const {
    std::vector<Handler> handlers = m_handlers;
    std::stable_sort(handlers.begin(), handlers.end(), [](const Handler& a, const Handler& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
    return handlers;
}

void TouchDispatcher::handle(const TouchEvent& event) {
    if (event.phase == TouchPhase::Began) {
        began(event);
    } else {
        continued(event);
    }
}

void TouchDispatcher::began(const TouchEvent& event) {
    // Both tests apply to new touches only; a finger already down still gets its moves and end
    // when dispatch is switched off or it leaves the area.
    if (!m_dispatchEvents || (m_hasArea && !m_area.containsPoint(event.location))) return;
    // A second "began" for a finger still down ends the first one.
    if (m_active.count(event.id))
        continued(TouchEvent{TouchPhase::Cancelled, event.id, event.location});
    // Held here as well as in m_active, so the touch outlives a callback that cancels it and
    // erases its entry.
    auto touch = RefPtr<Touch>::adopt(new Touch(event.id, event.location));
    ActiveTouch& active = m_active[event.id];
    active.touch = touch;
    bool swallowed = false;
    for (const Handler& h : snapshot()) {
        if (!h.targeted || !offersNewTouch(h.delegate)) continue;
        if (h.delegate->touchBegan(touch.get())) {
            // Looked up afresh, because touchBegan may have erased the entry and left the
            // reference taken above dangling.
            auto it = m_active.find(event.id);
            if (it == m_active.end()) return;  // every touch was cancelled meanwhile
            // A delegate that removed itself inside touchBegan is not recorded, yet if it
            // swallows, the touch still stops here.
            if (isRegistered(h.delegate)) it->second.claimedBy.push_back(h.delegate);
            if (h.swallows) {
                swallowed = true;
                break;
            }
        }
    }
    auto it = m_active.find(event.id);
    if (it == m_active.end()) return;
    if (swallowed) return;
    std::vector<Touch*> set{touch.get()};
    // A second snapshot, since the targeted delegates just called may have changed the list.
    for (const Handler& h : snapshot()) {
        if (h.targeted || !offersNewTouch(h.delegate)) continue;
        it = m_active.find(event.id);
        if (it == m_active.end()) return;
        // Recorded before the call, so a cancel made inside touchesBegan also reaches this
        // delegate.
        it->second.standardBegan.push_back(h.delegate);
        h.delegate->touchesBegan(set);
    }
}

void TouchDispatcher::continued(const TouchEvent& event) {
    auto it = m_active.find(event.id);
    if (it == m_active.end()) return;
    // Copies of the pointer and both lists are taken, because the entry may be erased below or by
    // a callback while they are in use.
    RefPtr<Touch> touch = it->second.touch;
    std::vector<TouchDelegate*> claimed = it->second.claimedBy;
    std::vector<TouchDelegate*> standard = it->second.standardBegan;
    // The end moves the touch too, so getDelta in touchEnded covers the last step.
    touch->moveTo(event.location);
    bool finished = event.phase != TouchPhase::Moved;
    // Erased before the callbacks run, so one that calls cancelAllTouches does not end this touch
    // a second time.
    if (finished) m_active.erase(it);
    for (TouchDelegate* delegate : claimed) {
        if (!isRegistered(delegate)) continue;
        switch (event.phase) {
            case TouchPhase::Moved:
                delegate->touchMoved(touch.get());
                break;
            case TouchPhase::Ended:
                delegate->touchEnded(touch.get());
                break;
            default:
                delegate->touchCancelled(touch.get());
                break;
        }
    }
    std::vector<Touch*> set{touch.get()};
    for (TouchDelegate* delegate : standard) {
        if (!isRegistered(delegate)) continue;
        switch (event.phase) {
            case TouchPhase::Moved:
                delegate->touchesMoved(set);
                break;
            case TouchPhase::Ended:
                delegate->touchesEnded(set);
                break;
            default:
                delegate->touchesCancelled(set);
                break;
        }
    }
}

// Ids and places are collected first because continued erases from m_active. Each touch is
// cancelled where it last was, so its delta is zero; one that a callback has already ended is
// passed over by the lookup in continued.
void TouchDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Point>> active;
    for (const auto& [id, touch] : m_active) active.emplace_back(id, touch.touch->getLocation());
    for (const auto& [id, location] : active) {
        continued(TouchEvent{TouchPhase::Cancelled, id, location});
    }
}

}  // namespace tw
