/*
 * Drives the engine's shared objects by hand so that a test controls time and input. Each frame()
 * moves the virtual clock one step, takes the input queued in the backend, passes on touches and
 * then keys, and draws. Touch and text calls skip that queue and act at once, while pressKey()
 * goes through it. Questions about the screen read the draw list of the last frame, so a change
 * shows in them only after another frame. The Director and the caches are shared by the process,
 * so two harnesses must not be alive together.
 */
#include "engine/testing/HeadlessTestHarness.h"

#include <chrono>
#include <thread>

#include "engine/actions/ActionManager.h"
#include "engine/app/FileUtils.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/http/HttpClient.h"
#include "engine/nodes/AnimationCache.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"
#include "engine/ui/TextField.h"

namespace tw {

HeadlessTestHarness::HeadlessTestHarness(Size winSize) : m_winSize(winSize) {
    // Clears what an earlier user of the shared objects left before this harness sets up its own
    // window.
    reset();
    m_backend.setResourceRoot(FileUtils::getInstance()->resourceDirectory());
    Director* director = Director::getInstance();
    director->setWinSize(winSize);
    // The window has two pixels per point in each direction: 480 x 320 points open as 960 x 640.
    m_backend.openWindow(static_cast<int>(winSize.width * 2), static_cast<int>(winSize.height * 2),
                         winSize, "test");
    director->setBackend(&m_backend);
}

HeadlessTestHarness::~HeadlessTestHarness() {
    reset();
    // The Director must let go of the backend here, because m_backend is destroyed as soon as this
    // body ends.
    Director::getInstance()->setBackend(nullptr);
}

Director& HeadlessTestHarness::director() { return *Director::getInstance(); }

void HeadlessTestHarness::reset() {
    Director* director = Director::getInstance();
    // The focused field is detached first, before the scene that may own it is taken down.
    if (TextField* field = TextField::focused()) field->detachWithIME();
    director->reset();
    // Puts the harness's own size back, in case the test changed it.
    director->setWinSize(m_winSize);
    AutoreleasePool::current().drain();
    AnimationCache::getInstance()->purge();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    ActionManager::shared().removeAllActions();
    // Whatever is still scheduled belongs to the finished test.
    Scheduler::shared() = Scheduler();
    SimpleAudioEngine::getInstance()->reset();
    // A second drain, for objects that the clean-up steps since the first one have autoreleased.
    AutoreleasePool::current().drain();
}

void HeadlessTestHarness::runWithScene(Scene* scene) {
    director().runWithScene(scene);
    // Draws once, so the draw list can be questioned right after this call.
    frame();
}

void HeadlessTestHarness::frame() {
    // The clock moves before input and drawing, so both see the time of the new frame.
    m_backend.clock().advance(kFrame);
    InputEvents input;
    m_backend.pollEvents(input);
    TouchDispatcher* dispatcher = director().getTouchDispatcher();
    for (const TouchEvent& touch : input.touches) dispatcher->handle(touch);
    director().handleKeys(input.keys);
    // The step is the fixed frame length, not measured time, so a slow machine does not change
    // what a test sees.
    director().drawScene(static_cast<float>(kFrame));
}

void HeadlessTestHarness::advance(double seconds) {
    // Half a frame is taken off so that rounding in the summed clock cannot add a frame. From time
    // 0, advance(1.0) aims at about 0.992: frame 59 ends at 0.983 and runs on, frame 60 ends at
    // 1.0 and stops.
    double end = m_backend.now() + seconds - kFrame / 2;
    do {
        frame();
    } while (m_backend.now() < end);
}

double HeadlessTestHarness::time() const { return m_backend.now(); }

void HeadlessTestHarness::touchDown(float x, float y, int id) {
    director().getTouchDispatcher()->handle(TouchEvent{TouchPhase::Began, id, Point(x, y)});
}

void HeadlessTestHarness::touchMove(float x, float y, int id) {
    director().getTouchDispatcher()->handle(TouchEvent{TouchPhase::Moved, id, Point(x, y)});
}

void HeadlessTestHarness::touchUp(float x, float y, int id) {
    director().getTouchDispatcher()->handle(TouchEvent{TouchPhase::Ended, id, Point(x, y)});
}

void HeadlessTestHarness::touchCancel(float x, float y, int id) {
    director().getTouchDispatcher()->handle(TouchEvent{TouchPhase::Cancelled, id, Point(x, y)});
}

void HeadlessTestHarness::typeText(const std::string& utf8) {
    // Without a focused field the text is dropped.
    if (TextField* field = TextField::focused()) field->insertText(utf8);
}

void HeadlessTestHarness::pressKey(KeyCode code, bool shift) {
    m_backend.queueKey(KeyEvent{code, shift});
    // The poll in this frame picks up the queued key, so each key press also costs 1/60 s of
    // virtual time.
    frame();
}

void HeadlessTestHarness::pressBackspace() {
    if (TextField* field = TextField::focused()) field->deleteBackward();
}

std::vector<DrawRecord> HeadlessTestHarness::drawnWithTexture(
    const std::string& textureName) const {
    std::vector<DrawRecord> found;
    for (const DrawRecord& record : drawList()) {
        // Records are copied, so the result stays usable after later frames replace the draw list.
        if (record.textureName == textureName) found.push_back(record);
    }
    return found;
}

bool HeadlessTestHarness::isDrawn(const std::string& textureName) const {
    return !drawnWithTexture(textureName).empty();
}

std::vector<std::string> HeadlessTestHarness::labelTexts() const {
    std::vector<std::string> texts;
    for (const DrawRecord& record : drawList()) {
        if (!record.text.empty()) texts.push_back(record.text);
    }
    return texts;
}

bool HeadlessTestHarness::isTextShown(const std::string& text) const {
    for (const DrawRecord& record : drawList()) {
        // The whole text must match; part of a label does not count.
        if (record.text == text) return true;
    }
    return false;
}

std::vector<std::string> HeadlessTestHarness::effectsPlayed() const {
    std::vector<std::string> files;
    for (const AudioRecord& record : audioLog()) {
        if (record.kind == AudioRecord::Kind::PlayEffect) files.push_back(record.file);
    }
    return files;
}

long HeadlessTestHarness::liveNodes() const { return Node::liveNodeCount(); }

bool HeadlessTestHarness::runUntil(const std::function<bool()>& done, double realSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // The condition is tested before the deadline and before any frame, so one that already holds
    // returns true with no frame run.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame();
        // Gives other threads real time to work. Virtual time still moves 1/60 s per pass, however
        // long the pass takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace tw
