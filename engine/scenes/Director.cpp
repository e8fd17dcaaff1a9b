/*
 * Owns the scene stack and drives each frame. Push, replace and pop requests only record a pending
 * change; drawScene() applies it, steps the scheduler, advances a transition, draws, runs the
 * after-frame callbacks and drains the pool, in that order. Push and replace edit the stack and go
 * through show(), which swaps scenes at once or starts a transition that finishTransition() ends.
 * Meanwhile m_running is already the incoming scene, but m_transition is what gets drawn. purge()
 * clears the stack for an end, a last pop or a reset.
 */
#include "engine/scenes/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/backend/Backend.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Texture2D.h"
#include "engine/scenes/TransitionScene.h"
#include "engine/ui/TextField.h"

namespace tw {

namespace {
constexpr float kPushDuration = 0.25f;
constexpr float kReplaceDuration = 1.2f;
}  // namespace

Director* Director::getInstance() {
    // What nodes use while they go away must outlive the Director's scenes at exit: statics
    // made first are destroyed last.
    static bool servicesFirst = (ActionManager::shared(), NotificationCenter::shared(), true);
    static Director director;
    (void)servicesFirst;
    return &director;
}

// Passes the default size through the setter so that the touch area matches it from the start.
Director::Director() { setWinSize(m_winSize); }

// Scenes still held at exit go away without drawing or releasing textures through a backend
// that may already be gone.
Director::~Director() { m_backend = nullptr; }

void Director::setWinSize(const Size& points) {
    m_winSize = points;
    m_touchDispatcher.setTouchArea(Rect(Point(), points));
}

Size Director::getWinSizeInPixels() const {
    // A 480 x 320 window gives 960 x 640 at 2 pixels per point.
    return Size(m_winSize.width * getContentScaleFactor(),
                m_winSize.height * getContentScaleFactor());
}

float Director::getContentScaleFactor() const { return Texture2D::kPixelsPerPoint; }

Scheduler* Director::getScheduler() const { return &Scheduler::shared(); }

ActionManager* Director::getActionManager() const { return &ActionManager::shared(); }

Scene* Director::getRunningScene() const { return m_running.get(); }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // Only an empty stack is filled at once; otherwise this becomes a replace without animation,
    // made at the next frame.
    if (!m_stack.empty()) {
        replaceScene(scene, false);
        return;
    }
    m_ended = false;
    m_stack.emplace_back(scene);
    m_running = scene;
    enter(scene);
}

void Director::pushScene(Scene* scene, bool animated) {
    if (!scene) return;
    // There is one slot for requests, so the last one before the next frame wins: a push followed
    // by a pop only pops.
    m_pending = Change::Push;
    // This reference keeps an autoreleased scene alive through the pool drain that may come before
    // the change is applied.
    m_pendingScene = scene;
    m_pendingAnimated = animated;
}

void Director::replaceScene(Scene* scene, bool animated) {
    if (!scene) return;
    m_pending = Change::Replace;
    m_pendingScene = scene;
    m_pendingAnimated = animated;
}

void Director::popScene() {
    m_pending = Change::Pop;
    m_pendingScene.reset();
}

void Director::popToRootScene() {
    m_pending = Change::PopToRoot;
    m_pendingScene.reset();
}

void Director::enter(Scene* scene) {
    // A scene brought in by a transition already had onEnter() in show(), so it must not get it
    // twice.
    if (!scene->isRunning()) scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::leave(Scene* scene, bool cleanup) {
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    // Cleanup is for scenes going for good; one covered by a push only exits, so that a pop can
    // enter it again.
    if (cleanup) scene->cleanup();
}

void Director::applyPendingChange() {
    // Cleared before any scene callback runs, so a request made by such a callback is recorded as
    // a new change.
    Change change = std::exchange(m_pending, Change::None);
    if (change == Change::None) return;
    RefPtr<Scene> scene = std::move(m_pendingScene);
    // A transition still playing is cut short first, so its outgoing scene leaves before m_running
    // changes again.
    if (m_transition) finishTransition();
    switch (change) {
        case Change::Push:
            applyPush(scene.get(), m_pendingAnimated);
            break;
        case Change::Replace:
            applyReplace(scene.get(), m_pendingAnimated);
            break;
        case Change::Pop:
            applyPop(false);
            break;
        case Change::PopToRoot:
            applyPop(true);
            break;
        case Change::None:
            break;
    }
}

void Director::applyPush(Scene* scene, bool animated) {
    auto* given = dynamic_cast<TransitionScene*>(scene);
    Scene* incoming = given ? given->getInScene() : scene;
    if (!incoming) return;
    // The stack gets the incoming scene, not the transition wrapped around it, so a later pop
    // finds a real scene.
    m_stack.emplace_back(incoming);
    TransitionScene* transition = given;
    if (!transition && animated) transition = TransitionMoveInR::create(kPushDuration, incoming);
    show(incoming, m_running.get(), transition, false);
}

void Director::applyReplace(Scene* scene, bool animated) {
    auto* given = dynamic_cast<TransitionScene*>(scene);
    Scene* incoming = given ? given->getInScene() : scene;
    if (!incoming) return;
    // Overwriting the stack's top and then m_running drops both references to the old scene, which
    // still has to exit and clean up.
    RefPtr<Scene> outgoing = m_running;
    if (m_stack.empty()) {
        m_stack.emplace_back(incoming);
    } else {
        m_stack.back() = incoming;
    }
    TransitionScene* transition = given;
    if (!transition && animated) transition = TransitionFade::create(kReplaceDuration, incoming);
    show(incoming, outgoing.get(), transition, true);
}

void Director::applyPop(bool toRoot) {
    // With nothing underneath, popScene() ends the Director while popToRootScene() changes
    // nothing.
    if (m_stack.size() <= 1) {
        if (!toRoot) purge();
        if (!toRoot) m_ended = true;
        return;
    }
    // From A, B, C, popping to the root removes C, then B; B exited when C covered it, so it only
    // gets cleanup. A plain pop stops after C.
    while (m_stack.size() > 1) {
        RefPtr<Scene> top = m_stack.back();
        m_stack.pop_back();
        leave(top.get(), true);
        if (!toRoot) break;
    }
    m_running = m_stack.back();
    enter(m_running.get());
}

void Director::show(Scene* scene, Scene* outgoing, TransitionScene* transition,
                    bool cleanupOutgoing) {
    RefPtr<Scene> keepOutgoing(outgoing);
    m_running = scene;
    // Without an outgoing scene there is nothing to change from, so even a transition given by the
    // caller is skipped.
    if (!outgoing || !transition) {
        leave(outgoing, cleanupOutgoing);
        enter(scene);
        return;
    }
    m_transition = transition;
    m_transitionCleansOutgoing = cleanupOutgoing;
    transition->start(outgoing);
    // Touches under way are cancelled because their remaining events will not be dispatched during
    // the transition.
    m_touchDispatcher.cancelAllTouches();
    m_touchDispatcher.setDispatchEvents(false);
    // Only the first half of entering happens here; onEnterTransitionDidFinish() waits for
    // finishTransition().
    if (!scene->isRunning()) scene->onEnter();
}

void Director::finishTransition() {
    // Emptying m_transition first makes isTransitioning() false for the callbacks below and a
    // nested call a no-op.
    RefPtr<TransitionScene> transition = std::move(m_transition);
    if (!transition) return;
    leave(transition->getOutScene(), m_transitionCleansOutgoing);
    // Drops the transition's reference to the outgoing scene, so it has to follow leave(), which
    // reads that scene from it.
    transition->start(nullptr);
    m_touchDispatcher.setDispatchEvents(true);
    if (m_running) m_running->onEnterTransitionDidFinish();
}

void Director::drawScene(float dt) {
    if (m_endRequested) {
        m_endRequested = false;
        purge();
        m_ended = true;
        AutoreleasePool::current().drain();
        return;
    }
    applyPendingChange();
    if (!m_paused) Scheduler::shared().update(dt);
    if (m_transition) {
        // The transition runs on its own clock, so it plays on while the Director is paused. If it
        // finishes here, this frame already draws the incoming scene by itself.
        m_transition->advance(dt);
        if (m_transition->isFinished()) finishTransition();
    }
    render();
    ++m_frames;
    std::vector<std::function<void()>> shown;
    // Swapped out before the calls, so a callback that registers another one does not disturb the
    // loop; the new one waits for the next frame.
    shown.swap(m_afterFrameShown);
    for (const std::function<void()>& callback : shown) callback();
    AutoreleasePool::current().drain();
}

void Director::callAfterFrameShown(std::function<void()> callback) {
    if (callback) m_afterFrameShown.push_back(std::move(callback));
}

void Director::render() {
    if (!m_backend) return;
    m_backend->beginFrame(m_clearColor);
    // Nothing is drawn outside the design surface, into the bars of a letterboxed window.
    RenderContext context;
    context.backend = m_backend;
    context.clipped = true;
    context.clip = Rect(Point(), m_winSize);
    Scene* shown = m_transition ? m_transition.get() : m_running.get();
    if (shown) shown->visit(context, AffineTransform::identity(), 255, kColorWhite);
    m_backend->endFrame(m_captureFrames);
}

void Director::purge() {
    if (m_transition) finishTransition();
    RefPtr<Scene> running = std::move(m_running);
    leave(running.get(), true);
    while (!m_stack.empty()) {
        RefPtr<Scene> scene = m_stack.back();
        m_stack.pop_back();
        leave(scene.get(), true);
    }
    running.reset();
    // Cleared after the scenes have left, which also discards changes requested from their exit
    // callbacks.
    m_pending = Change::None;
    m_pendingScene.reset();
    m_touchDispatcher.removeAllDelegates();
    m_touchDispatcher.setDispatchEvents(true);
    m_keyDispatcher.removeAllDelegates();
}

void Director::handleKeys(const std::vector<KeyEvent>& keys) {
    for (const KeyEvent& key : keys) {
        // Keys obey the touch switch, so a transition blocks them too; the rest of the list is
        // dropped, not kept for later.
        if (!m_touchDispatcher.isDispatchEvents()) return;
        const bool typed =
            isLetterKey(key.code) || key.code == KeyCode::Space || key.code == KeyCode::Return;
        if (typed && TextField::focused()) continue;
        m_keyDispatcher.handle(key);
    }
}

void Director::reset() {
    // The backend and its generation are left alone, so textures made earlier can still be
    // released through it.
    purge();
    ActionManager::shared().removeAllActions();
    m_endRequested = false;
    m_ended = false;
    m_paused = false;
    m_animating = true;
    m_captureFrames = false;
    m_frames = 0;
    m_afterFrameShown.clear();
    setWinSize(Size(480, 320));
    m_animationInterval = 1.0 / 60;
    m_clearColor = Color4B{0, 0, 0, 255};
}

}  // namespace tw
