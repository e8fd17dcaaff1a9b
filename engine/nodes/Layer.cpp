/*
 * Keeps a layer's entry in the touch dispatcher in step with its settings and its time on stage.
 * onEnter() registers it if touches are enabled, onExit() and the destructor remove it, and
 * m_registered guards against doing either twice.
 */
#include "engine/nodes/Layer.h"

#include "engine/scenes/Director.h"

namespace tw {

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->autorelease();
    return layer;
}

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
}

Layer::~Layer() { unregister(); }

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    // Off stage only the flag changes; onEnter() registers later.
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
        m_registered = true;
    } else {
        unregister();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    m_touchMode = mode;
    reregister();
}

void Layer::setTouchPriority(int priority) {
    m_touchPriority = priority;
    reregister();
}

void Layer::setSwallowsTouches(bool swallows) {
    m_swallowsTouches = swallows;
    reregister();
}

// The dispatcher is told the mode, priority and swallowing at registration, so a change means
// removing and adding the layer again. An unregistered layer just keeps the new value.
void Layer::reregister() {
    if (!m_registered) return;
    unregister();
    registerWithTouchDispatcher();
    m_registered = true;
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (m_touchMode == TouchMode::OneByOne) {
        dispatcher->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
    } else {
        dispatcher->addStandardDelegate(this, m_touchPriority);
    }
}

void Layer::unregister() {
    if (!m_registered) return;
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    m_registered = false;
}

void Layer::onEnter() {
    if (m_touchEnabled && !m_registered) {
        registerWithTouchDispatcher();
        // Set by the caller because registerWithTouchDispatcher() is virtual and an override need
        // not know the flag.
        m_registered = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    unregister();
    Node::onExit();
}

}  // namespace tw
