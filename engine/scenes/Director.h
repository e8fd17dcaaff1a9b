#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/input/KeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Geometry.h"
#include "engine/nodes/Scene.h"

namespace tw {

class ActionManager;
class Backend;
class Scheduler;
class TransitionScene;

// The Director runs the program's scenes: a stack whose top is shown, the frame (scheduler
// step, drawing through the backend, autorelease pool drained after it), the touch
// dispatcher, and the size of the window in points (480 x 320 unless set). Scene changes
// asked for during a frame or a touch take effect at the start of the next frame. While a
// transition plays, touches are not dispatched.
class Director {
  public:
    static Director* getInstance();
    static Director* sharedDirector() { return getInstance(); }

    // The backend drawing and playing for the program (not owned); none draws nothing.
    void setBackend(Backend* backend) {
        m_backend = backend;
        ++m_backendGeneration;
    }
    Backend* getBackend() const { return m_backend; }
    // Changes with every setBackend(): a texture made for another backend is not released
    // through this one.
    std::uint64_t getBackendGeneration() const { return m_backendGeneration; }

    // Shows the first scene at once.
    void runWithScene(Scene* scene);
    // Puts `scene` over the running one, moving in from the right in 0.25 s (animated) or at
    // once. A TransitionScene given here is used as it is.
    void pushScene(Scene* scene, bool animated = true);
    // Removes the top scene and shows the one under it at once; with a single scene on the
    // stack the Director ends.
    void popScene();
    void popToRootScene();
    // Replaces the top scene by `scene`, through a fade (1.2 s) or at once.
    void replaceScene(Scene* scene, bool animated = true);
    // The scene being shown; during a transition the scene coming in.
    Scene* getRunningScene() const;
    std::size_t getSceneStackSize() const { return m_stack.size(); }
    bool isTransitioning() const { return m_transition.get() != nullptr; }
    // A scene change was asked for that the next frame makes.
    bool hasPendingSceneChange() const { return m_pending != Change::None; }
    // Stops everything at the start of the next frame; the program's loop then ends.
    void end() { m_endRequested = true; }
    bool isEnded() const { return m_ended; }

    // The design surface; touches beginning outside it are ignored and drawing is clipped to it.
    void setWinSize(const Size& points);
    const Size& getWinSize() const { return m_winSize; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const { return m_winSize; }
    Point getVisibleOrigin() const { return {}; }
    // Pixels per point of the pictures.
    float getContentScaleFactor() const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    TouchDispatcher* getTouchDispatcher() { return &m_touchDispatcher; }
    KeyDispatcher* getKeyDispatcher() { return &m_keyDispatcher; }
    // Hands keys to the key dispatcher, except those a focused text field types itself
    // (letters, Space, Return), and none during a scene change.
    void handleKeys(const std::vector<KeyEvent>& keys);

    // One frame: pending scene change, scheduler step of `dt` seconds (unless paused), drawing,
    // autorelease pool drained.
    void drawScene(float dt);
    void drawScene() { drawScene(static_cast<float>(m_animationInterval)); }
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    // Pause stops the scheduler (nothing moves) but keeps drawing.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    // The program's loop stops calling drawScene while the animation is stopped (background).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    void setClearColor(const Color4B& color) { m_clearColor = color; }
    std::uint64_t getTotalFrames() const { return m_frames; }
    // Whether the last frame asked the backend to keep its pixels.
    void setCaptureFrames(bool capture) { m_captureFrames = capture; }
    // Calls `callback` once, after the frame being made (or the next one, outside a frame)
    // has been handed to the backend to show: when a scene's first picture is on the screen.
    void callAfterFrameShown(std::function<void()> callback);

    // Ends the running scenes, empties the stack and the touch dispatcher, and stops every
    // action; the Director is then as at program start (tests call it between cases).
    void reset();

  private:
    Director();
    ~Director();
    void applyPendingChange();
    void enter(Scene* scene);
    void leave(Scene* scene, bool cleanup);
    void show(Scene* scene, Scene* outgoing, TransitionScene* transition, bool cleanupOutgoing);
    void finishTransition();
    void applyPush(Scene* scene, bool animated);
    void applyReplace(Scene* scene, bool animated);
    void applyPop(bool toRoot);
    void purge();
    void render();

    friend class TransitionScene;

    Backend* m_backend = nullptr;
    std::uint64_t m_backendGeneration = 0;
    std::vector<RefPtr<Scene>> m_stack;
    RefPtr<Scene> m_running;  // what is drawn: the top scene or a transition
    RefPtr<TransitionScene> m_transition;
    bool m_transitionCleansOutgoing = false;
    enum class Change { None, Push, Pop, PopToRoot, Replace };
    Change m_pending = Change::None;
    RefPtr<Scene> m_pendingScene;
    bool m_pendingAnimated = false;
    bool m_endRequested = false;
    bool m_ended = false;
    Size m_winSize{480, 320};
    TouchDispatcher m_touchDispatcher;
    KeyDispatcher m_keyDispatcher;
    double m_animationInterval = 1.0 / 60;
    bool m_paused = false;
    bool m_animating = true;
    bool m_captureFrames = false;
    Color4B m_clearColor{0, 0, 0, 255};
    std::uint64_t m_frames = 0;
    std::vector<std::function<void()>> m_afterFrameShown;
};

}  // namespace tw
