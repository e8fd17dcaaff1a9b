#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/nodes/Geometry.h"
#include "engine/nodes/RenderContext.h"

namespace tw {

class Action;
class Touch;

// Node is the element of the scene tree: a position, anchor, size, scale, rotation, z-order,
// tag, visibility, colour and opacity, and ordered children that it retains. It runs actions
// and scheduled callbacks while it is part of the running scene (between onEnter and onExit);
// outside the stage they are paused. cleanup() (on removal with clean-up) stops them for good.
// Children are drawn in z-order, equal z in the order they were added; negative z below the
// node's own drawing.
class Node : public Ref {
  public:
    static Node* create();
    Node();
    ~Node() override;

    // Children.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // In drawing order (z-order, then order of addition).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    // Geometry, in the parent's coordinates.
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Point(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Point(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return m_anchorPoint; }
    // Layers and scenes place their lower left corner at the position whatever the anchor.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    float getScale() const { return m_scaleX; }
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    // A projection factor applied after scale and rotation; the orbit-camera flip uses it.
    void setProjectionScale(float scaleX, float scaleY);
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    void setZOrder(int zOrder);
    int getZOrder() const { return m_zOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

    // The node's rectangle (0, 0, content size) in its parent's coordinates.
    Rect boundingBox() const;
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    // Whether the node shows on the running stage: it and every ancestor visible, and none
    // of them scaled to nothing. A node that does not show takes no touches.
    bool isShownOnStage() const;

    // Colour and opacity (0..255). With cascading on, children are drawn with this node's
    // opacity and colour multiplied into theirs (menus and menu items cascade).
    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    std::uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled) { m_cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return m_cascadeColor; }

    // Actions. runAction retains the action until it finishes or is stopped.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // Scheduling on the main scheduler, paused while the node is off stage.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Calls `callback` every `interval` seconds (0: every frame) until unscheduled; a new
    // callback for the same key replaces the old one.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // Calls `callback` once, `delay` seconds from now.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Stage lifetime. Overrides call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and scheduled callbacks of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // Drawing: visit() draws this node and its children; draw() the node itself.
    virtual void visit(RenderContext& context, const AffineTransform& parentToWorld,
                       std::uint8_t parentOpacity, const Color3B& parentColor);
    virtual void draw(RenderContext& /*context*/, const AffineTransform& /*toWorld*/, std::uint8_t /*opacity*/,
                      const Color3B& /*color*/) {}

    // Nodes alive in the process (every Node and subclass).
    static long liveNodeCount();

  protected:
    void markTransformDirty() { m_transformDirty = true; }

  private:
    struct Timer {
        std::function<void(float)> callback;
        float interval = 0;
        bool once = false;
        double nextDue = 0;     // scheduler time of the next call
        double pausedLeft = 0;  // seconds to the next call when (re)started
        double lastFire = 0;    // scheduler time of the last call (or of the start)
    };
    void insertChild(Node* child, int zOrder);
    void sortChildren() const;
    void startTimer(const std::string& key, Timer& timer);
    void fireTimer(const std::string& key);
    void detachChild(Node* child, bool cleanup);

    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;
    std::uint64_t m_orderOfArrival = 0;
    Point m_position;
    Point m_anchorPoint;
    bool m_ignoreAnchorPointForPosition = false;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    float m_projectionX = 1;
    float m_projectionY = 1;
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;
    bool m_visible = true;
    int m_zOrder = 0;
    int m_tag = -1;
    void* m_userData = nullptr;
    std::uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
    bool m_running = false;
    bool m_paused = true;
    bool m_updateScheduled = false;
    int m_updatePriority = 0;
    std::map<std::string, Timer> m_timers;
};

// The tag of a node that has none.
inline constexpr int kNodeTagInvalid = -1;

}  // namespace tw
