/*
 * Keeps the scene tree, places and draws its nodes, and ties their timers and actions to their
 * time on stage. A parent retains its children, and the child list is sorted only when
 * getChildren() reads it. In the same way, geometry setters just mark the transform dirty, and the
 * next read rebuilds it. Stage calls travel down the tree: onEnter() resumes timers and actions,
 * onExit() pauses them and notes the time left, and cleanup() drops them. visit() follows the
 * drawing order and combines transform, opacity and colour from parent to child.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Touch.h"

namespace tw {

namespace {
std::atomic<long> g_liveNodes{0};
std::uint64_t g_nextArrival = 0;
constexpr float kPi = 3.14159265358979f;
}  // namespace

Node* Node::create() {
    auto* node = new Node();
    node->autorelease();
    return node;
}

Node::Node() { ++g_liveNodes; }

Node::~Node() {
    --g_liveNodes;
    ActionManager::shared().removeAllActionsFromTarget(this);
    // The functions given to the scheduler capture this node as a raw pointer, so they have to be
    // gone before the object is.
    Scheduler::shared().unscheduleAllForTarget(this);
    NotificationCenter::shared().removeAllObservers(static_cast<const void*>(this));
    for (Node* child : m_children) {
        // A child retained elsewhere outlives this node, so its parent pointer is cleared before
        // the reference is given up. Neither onExit() nor cleanup() is called on it here.
        child->m_parent = nullptr;
        child->release();
    }
}

long Node::liveNodeCount() { return g_liveNodes.load(); }

// ---- children -------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0); }

// The shorter overloads fill in the child's own z-order and tag and end in the three-argument one,
// which does the work.
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
    // A child that already has a parent is ignored, not moved; it must be removed from the old
    // parent first.
    if (!child || child == this || child->m_parent) return;
    child->retain();
    child->m_parent = this;
    child->m_tag = tag;
    insertChild(child, zOrder);
    // Under a running parent the child enters the stage at once; otherwise it waits for the
    // parent's onEnter().
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    child->m_zOrder = zOrder;
    // One counter serves all parents. Only the order of the numbers matters, as the tie-break
    // between siblings of equal z.
    child->m_orderOfArrival = g_nextArrival++;
    m_children.push_back(child);
    m_childrenDirty = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The hooks below and the release at the end may drop other references, so the child is held
    // until this function returns.
    RefPtr<Node> keep(child);
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    // The search comes after the hooks because they may change the list. If a hook has already
    // removed the child, its reference is released there, and a second release here would be one
    // too many.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this) removeChild(child, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    child->m_zOrder = zOrder;
    // A fresh arrival number puts the child behind its equals in the order: with A at 5 and B at
    // 6, both z 0, reorderChild(A, 0) gives A 7, and A is then drawn after B.
    child->m_orderOfArrival = g_nextArrival++;
    m_childrenDirty = true;
}

void Node::setZOrder(int zOrder) {
    if (m_parent) {
        // An attached node goes through its parent so that the sibling list is sorted again.
        m_parent->reorderChild(this, zOrder);
    } else {
        m_zOrder = zOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    // If several children share a tag, the first in drawing order is returned.
    for (Node* child : getChildren()) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

void Node::sortChildren() const {
    if (!m_childrenDirty) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

// Returns the live list, not a copy. Callers in this class that run hooks on the children copy it
// first, since adding or removing a child would invalidate their iteration.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return m_children;
}

// ---- geometry -------------------------------------------------------------------------------

void Node::setPosition(const Point& position) {
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Point& anchor) {
    m_anchorPoint = anchor;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, m_scaleY); }

void Node::setScaleY(float scaleY) { setScale(m_scaleX, scaleY); }

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setProjectionScale(float scaleX, float scaleY) {
    m_projectionX = scaleX;
    m_projectionY = scaleY;
    markTransformDirty();
}

// Builds the matrix so that the anchor lands on the position. For a 100 by 40 node with anchor
// (0.5, 0.5) at (200, 100), unscaled and unrotated, the anchor offset is (50, 20) and the
// translation is (150, 80). When the anchor is ignored for position, the offset is added back and
// the translation is (200, 100).
AffineTransform Node::nodeToParentTransform() const {
    if (!m_transformDirty) return m_transform;
    Point anchor(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
    Point origin = m_position;
    if (m_ignoreAnchorPointForPosition) origin = origin + anchor;
    float radians = m_rotation * kPi / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    // The projection factors multiply the scale, so they act along the node's own axes before the
    // rotation.
    float sx = m_scaleX * m_projectionX, sy = m_scaleY * m_projectionY;
    // Clockwise rotation of the scaled node about its anchor, then the move to its position.
    AffineTransform t{c * sx, -s * sx, s * sy, c * sy, 0, 0};
    Point shifted = t.apply(Point(-anchor.x, -anchor.y));
    t.tx = shifted.x + origin.x;
    t.ty = shifted.y + origin.y;
    m_transform = t;
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, nearest first, so a point passes through the node's
    // own transform before its parents'.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(Point(), m_contentSize));
}

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

bool Node::isShownOnStage() const {
    if (!m_running) return false;
    for (const Node* node = this; node; node = node->m_parent) {
        if (!node->m_visible) return false;
    }
    const AffineTransform toWorld = nodeToWorldTransform();
    // A zero determinant means that the node or an ancestor flattens the area to a line or a
    // point, as a scaleX of 0 does.
    return toWorld.a * toWorld.d - toWorld.b * toWorld.c != 0;
}

// ---- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action started off stage is added paused and begins to run when onEnter() resumes the
    // target.
    ActionManager::shared().addAction(action, this, m_paused);
    return action;
}

void Node::stopAction(Action* action) { ActionManager::shared().removeAction(action); }

void Node::stopActionByTag(int tag) { ActionManager::shared().removeActionByTag(tag, this); }

void Node::stopAllActions() { ActionManager::shared().removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const {
    return ActionManager::shared().getActionByTag(tag, const_cast<Node*>(this));
}

unsigned Node::numberOfRunningActions() const {
    return ActionManager::shared().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// ---- scheduling -----------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The request is recorded even while paused, so that resumeSchedulerAndActions() can make it
    // good later.
    m_updateScheduled = true;
    m_updatePriority = priority;
    if (!m_paused) {
        Scheduler::shared().scheduleUpdate(this, priority, [this](float dt) { update(dt); });
    }
}

void Node::unscheduleUpdate() {
    m_updateScheduled = false;
    Scheduler::shared().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Timer& timer = m_timers[key];
    timer = Timer{std::move(callback), std::max(0.0f, interval), false, 0, 0, 0};
    // A new timer has its full interval ahead of it. Off stage it is only stored, and the
    // countdown starts on resume.
    timer.pausedLeft = timer.interval;
    if (!m_paused) startTimer(key, timer);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    Timer& timer = m_timers[key];
    timer = Timer{std::move(callback), std::max(0.0f, delay), true, 0, 0, 0};
    timer.pausedLeft = timer.interval;
    if (!m_paused) startTimer(key, timer);
}

void Node::startTimer(const std::string& key, Timer& timer) {
    Scheduler& scheduler = Scheduler::shared();
    // Backdates the last call so that paused time does not count in dt. With an interval of 2, 0.5
    // seconds left and the scheduler at 10, lastFire becomes 8.5 and nextDue 10.5; the call at
    // 10.5 then reports 2 seconds.
    timer.lastFire = scheduler.time() - (timer.interval - timer.pausedLeft);
    timer.nextDue = scheduler.time() + timer.pausedLeft;
    scheduler.schedule(this, key, static_cast<float>(timer.pausedLeft),
                       [this, key](float) { fireTimer(key); });
}

void Node::fireTimer(const std::string& key) {
    auto it = m_timers.find(key);
    if (it == m_timers.end()) return;
    Scheduler& scheduler = Scheduler::shared();
    Timer& timer = it->second;
    float dt = static_cast<float>(scheduler.time() - timer.lastFire);
    // The callback may unschedule or replace its own key, which destroys or overwrites the Timer,
    // so a copy is called and the timer is not touched afterwards.
    std::function<void(float)> callback = timer.callback;
    if (timer.once) {
        // Erased before the call, so the callback can schedule the same key again without losing
        // the new timer.
        m_timers.erase(it);
        scheduler.unschedule(this, key);
    } else {
        // After a resume the first call came early; from now on the full interval again.
        if (timer.pausedLeft != timer.interval) {
            // Making the two equal again means the timer is rescheduled only once after a resume.
            timer.pausedLeft = timer.interval;
            scheduler.schedule(this, key, timer.interval, [this, key](float) { fireTimer(key); });
        }
        timer.lastFire = scheduler.time();
        timer.nextDue = scheduler.time() + timer.interval;
    }
    callback(dt);
}

void Node::unschedule(const std::string& key) {
    m_timers.erase(key);
    Scheduler::shared().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const { return m_timers.count(key) != 0; }

void Node::unscheduleAllSelectors() {
    for (const auto& [key, timer] : m_timers) Scheduler::shared().unschedule(this, key);
    m_timers.clear();
    unscheduleUpdate();
}

void Node::pauseSchedulerAndActions() {
    // A second pass would work out the time left from a nextDue that no longer moves, shortening
    // the wait the longer the node stays paused.
    if (m_paused) return;
    m_paused = true;
    Scheduler& scheduler = Scheduler::shared();
    for (auto& [key, timer] : m_timers) {
        timer.pausedLeft = std::max(0.0, timer.nextDue - scheduler.time());
        scheduler.unschedule(this, key);
    }
    scheduler.unscheduleUpdate(this);
    ActionManager::shared().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    if (!m_paused) return;
    // Cleared first because scheduleUpdateWithPriority() registers nothing while the node is
    // paused.
    m_paused = false;
    for (auto& [key, timer] : m_timers) startTimer(key, timer);
    if (m_updateScheduled) scheduleUpdateWithPriority(m_updatePriority);
    ActionManager::shared().resumeTarget(this);
}

// ---- stage ----------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their hooks enters through
    // addChild(). The m_running check below then keeps it from entering twice.
    m_running = true;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children leave, so that a child added meanwhile does not enter a stage
    // that is being left.
    m_running = false;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->m_parent == this && child->m_running) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->m_parent == this) child->cleanup();
    }
}

// ---- drawing --------------------------------------------------------------------------------

void Node::visit(RenderContext& context, const AffineTransform& parentToWorld,
                 std::uint8_t parentOpacity, const Color3B& parentColor) {
    if (!m_visible) return;
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    // Opacities multiply as fractions of 255, rounded down: 128 under a parent at 128 gives 64.
    auto opacity = static_cast<std::uint8_t>(m_opacity * parentOpacity / 255);
    Color3B color{static_cast<std::uint8_t>(m_color.r * parentColor.r / 255),
                  static_cast<std::uint8_t>(m_color.g * parentColor.g / 255),
                  static_cast<std::uint8_t>(m_color.b * parentColor.b / 255)};
    // Without cascading the children start again from 255 and white, so the opacity and colour of
    // nodes further up do not reach them either.
    std::uint8_t childOpacity = m_cascadeOpacity ? opacity : 255;
    Color3B childColor = m_cascadeColor ? color : kColorWhite;
    // Children may be removed while drawing (never by drawing itself); keep them alive.
    std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
    std::size_t i = 0;
    // The copy is sorted by z, so this loop stops at the first child that is not negative, and the
    // loop after draw() carries on from there.
    for (; i < children.size() && children[i]->m_zOrder < 0; ++i) {
        children[i]->visit(context, toWorld, childOpacity, childColor);
    }
    draw(context, toWorld, opacity, color);
    for (; i < children.size(); ++i) children[i]->visit(context, toWorld, childOpacity, childColor);
}

}  // namespace tw
