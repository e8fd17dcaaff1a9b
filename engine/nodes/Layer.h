#pragma once

#include <vector>

#include "engine/input/TouchDelegate.h"
#include "engine/nodes/Node.h"

namespace tw {

// A node the size of the window that can take touches. With touches enabled it is registered
// while on stage: by default as a targeted (single-touch) handler at getTouchPriority() that
// swallows the touches it claims in touchBegan; with TouchMode::AllAtOnce as a touch-set
// handler. It is offered new touches only while it shows (it and its ancestors visible, none
// scaled to nothing). Its position is its lower left corner.
class Layer : public Node, public TouchDelegate {
  public:
    enum class TouchMode { OneByOne, AllAtOnce };

    static Layer* create();
    Layer();
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return m_touchMode; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    // Registers the layer with the touch dispatcher; a subclass may register differently.
    virtual void registerWithTouchDispatcher();

    // A layer takes new touches only while it shows on the stage.
    bool isTouchable() const override { return isShownOnStage(); }
    bool touchBegan(Touch* /*touch*/) override { return false; }
    void touchMoved(Touch* /*touch*/) override {}
    void touchEnded(Touch* /*touch*/) override {}
    void touchCancelled(Touch* /*touch*/) override {}

    void onEnter() override;
    void onExit() override;

  private:
    void unregister();
    void reregister();

    bool m_touchEnabled = false;
    bool m_registered = false;
    TouchMode m_touchMode = TouchMode::OneByOne;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
};

}  // namespace tw
