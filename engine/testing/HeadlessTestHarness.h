#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/nodes/Geometry.h"
#include "engine/scenes/Director.h"

namespace tw {

// Runs the engine headless for a test: the Director on a HeadlessBackend with a virtual clock,
// frames of 1/60 s, input by tap and touch calls, and questions about what is on screen and
// what was heard. Construct one per test; its destructor (or reset()) ends the scenes, empties
// the scene stack, the touch dispatcher, the actions and the main scheduler, forgets cached
// textures, frames and animations and leaves the audio engine at its start state, so the next
// test starts clean.
class HeadlessTestHarness {
  public:
    static constexpr double kFrame = 1.0 / 60;

    // `winSize` in points (the window 480 x 320 unless a test needs another width).
    explicit HeadlessTestHarness(Size winSize = Size(480, 320));
    ~HeadlessTestHarness();
    HeadlessTestHarness(const HeadlessTestHarness&) = delete;
    HeadlessTestHarness& operator=(const HeadlessTestHarness&) = delete;

    Director& director();
    HeadlessBackend& backend() { return m_backend; }

    void runWithScene(Scene* scene);
    // Runs frames of 1/60 s until `seconds` more have passed (at least one frame).
    void advance(double seconds);
    void frame();
    // Seconds of virtual time since the harness started.
    double time() const;

    // Touch input in design points, handled at once (scene changes it causes wait for the
    // next frame).
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(float x, float y, int id = 0);
    void tap(float x, float y) {
        touchDown(x, y);
        touchUp(x, y);
    }
    // Keyboard input for the focused text field.
    void typeText(const std::string& utf8);
    void pressBackspace();
    // A key pressed, through the backend as a window's key would come, handled in a frame.
    void pressKey(KeyCode code, bool shift = false);

    // The last frame's draw list.
    const std::vector<DrawRecord>& drawList() const { return m_backend.lastFrame(); }
    // The draw records of a picture, by file name.
    std::vector<DrawRecord> drawnWithTexture(const std::string& textureName) const;
    bool isDrawn(const std::string& textureName) const;
    // The texts of the labels drawn in the last frame, in drawing order.
    std::vector<std::string> labelTexts() const;
    bool isTextShown(const std::string& text) const;
    const std::vector<AudioRecord>& audioLog() const { return m_backend.audioLog(); }
    // The files played as effects, in order.
    std::vector<std::string> effectsPlayed() const;
    void clearAudioLog() { m_backend.clearAudioLog(); }
    // Live nodes in the process.
    long liveNodes() const;

    // Runs frames (real time passing in between) until `done` holds or `realSeconds` pass;
    // for work on other threads such as HTTP requests. True when `done` held.
    bool runUntil(const std::function<bool()>& done, double realSeconds = 5);

    void reset();

  private:
    HeadlessBackend m_backend;
    Size m_winSize;
};

}  // namespace tw
