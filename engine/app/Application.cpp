/*
 * Runs the program from the command line to clean-up. run() picks a window loop paced by the real
 * clock or a virtual loop in fixed steps of 1/60 s, which plays the clicks, typing and key presses
 * from the options and can write a screenshot. Both set up through start(), pass each turn through
 * frame(), where input reaches the director before drawing, and leave through finish(). The
 * director holds a pointer to the loop's local backend, so finish() must run before that backend
 * goes.
 */
#include "engine/app/Application.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/app/FileUtils.h"
#include "engine/app/StopSignals.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/PngWriter.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/cli/CommandLine.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nodes/FontLocator.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scenes/Director.h"
#include "engine/ui/TextField.h"

namespace tw {

namespace {

// The application constructed last, not owned; null once that one is destroyed.
Application* g_application = nullptr;
constexpr double kFrame = 1.0 / 60;

// Sleeps until `clock` shows `moment`.
void waitUntil(const Clock& clock, double moment) {
    const double left = moment - clock.now();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

void routeText(const std::vector<TextInputEvent>& events) {
    for (const TextInputEvent& event : events) {
        // Looked up anew for each event, since handling one may move or drop the focus. Without a
        // focused field the remaining events are discarded.
        TextField* field = TextField::focused();
        if (!field) return;
        switch (event.kind) {
            case TextInputEvent::Kind::Insert:
                field->insertText(event.text);
                break;
            case TextInputEvent::Kind::DeleteBackward:
                field->deleteBackward();
                break;
            case TextInputEvent::Kind::Return:
                field->returnPressed();
                break;
            case TextInputEvent::Kind::Compose:
                field->setComposition(event.text);
                break;
        }
    }
}

}  // namespace

Application::Application() { g_application = this; }

Application::~Application() {
    // Only the registered object clears the pointer, so destroying an older one leaves a newer one
    // reachable.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

int Application::run(int argc, const char* const* argv) {
    m_options = LaunchOptions();
    const std::string name =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string("tilewright");
    CLI::App app("", name);
    LaunchOptions::describe(app, m_options);
    describeOptions(app);
    // A status means the command line has settled the outcome, and run() ends before any backend
    // is made.
    if (std::optional<int> status = parseCommandLine(app, argc, argv)) return *status;
    // Seeded before any scene is built, so random numbers drawn during the launch follow the seed
    // too.
    if (m_options.seeded) seedRandom(m_options.seed);
    StopSignals stopSignals;
    // The screenshot is checked first and so wins over the headless option.
    if (!m_options.screenshotFile.empty()) return runVirtual(true);
    if (m_options.headless) return runVirtual(false);
    return runWindow();
}

void Application::prepareFirstScenes(Backend& backend) const {
    FontLocator::shared().findSystemFontAhead();
    std::vector<std::string> paths;
    for (const std::string& name : picturesShownFirst()) {
        paths.push_back(FileUtils::getInstance()->fullPathForFilename(name));
    }
    backend.prefetchPictures(paths);
}

void Application::preloadFirstEffects(Backend& backend) const {
    for (const std::string& name : effectsLoadedFirst()) {
        backend.preloadEffect(FileUtils::getInstance()->fullPathForFilename(name));
    }
}

bool Application::start(Backend& backend) {
    Director* director = Director::getInstance();
    Size design = director->getWinSize();
    // A design width of 480 at scale 1.5 gives 720. A window width above 0 in the options replaces
    // both numbers.
    auto width = static_cast<int>(std::lround(design.width * m_options.scale));
    auto height = static_cast<int>(std::lround(design.height * m_options.scale));
    if (m_options.windowWidth > 0) {
        width = m_options.windowWidth;
        height = m_options.windowHeight;
    }
    if (!backend.openWindow(width, height, design, "Tilewright")) return false;
    // Set before the launch hook, so that code run from there already finds a backend at the
    // director.
    director->setBackend(&backend);
    return applicationDidFinishLaunching();
}

void Application::frame(Backend& backend, float dt) {
    InputEvents input;
    backend.pollEvents(input);
    Director* director = Director::getInstance();
    // A stop signal takes the same path as a quit from the backend.
    input.quit = input.quit || StopSignals::requested();
    if (input.quit) director->end();
    if (input.focusLost) applicationDidEnterBackground();
    if (input.focusGained) applicationWillEnterForeground();
    for (const TouchEvent& touch : input.touches) director->getTouchDispatcher()->handle(touch);
    routeText(input.text);
    director->handleKeys(input.keys);
    // A director that is not animating draws nothing, except on quit, when one more drawScene()
    // follows end().
    if (director->isAnimating() || input.quit) director->drawScene(dt);
}

void Application::finish() {
    Director* director = Director::getInstance();
    // Scenes and textures go while the backend is still set; it is taken away last, as the caller
    // destroys it next.
    director->reset();
    TextureCache::getInstance()->removeAllTextures();
    director->setBackend(nullptr);
}

int Application::runWindow() {
    RealClock clock;
    SdlBackend backend(SdlBackend::Mode::Window, clock);
    prepareFirstScenes(backend);
    if (!start(backend)) {
        // A failed start needs the clean-up too, since the director may already hold the backend.
        finish();
        return 1;
    }
    preloadFirstEffects(backend);
    Director* director = Director::getInstance();
    double last = clock.now();
    bool hurried = false;
    while (!director->isEnded()) {
        double frameStart = clock.now();
        // Long stalls (a dragged window) count as one frame, so nothing jumps ahead.
        auto dt = static_cast<float>(std::min(frameStart - last, 0.25));
        last = frameStart;
        frame(backend, dt);
        // A frame that asked for another scene is followed at once by the frame that shows
        // it; only once in a row, so that scenes changing every frame keep the frame rate.
        hurried = !hurried && director->hasPendingSceneChange();
        if (hurried) continue;
        // The work of the frame counts against the interval: of 16.7 ms, a frame that took 5 ms
        // leaves 11.7 ms to sleep.
        double left = director->getAnimationInterval() - (clock.now() - frameStart);
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    finish();
    return 0;
}

int Application::runVirtual(bool screenshot) {
    VirtualClock clock;
    std::unique_ptr<Backend> backend;
    if (screenshot) {
        backend = std::make_unique<SdlBackend>(SdlBackend::Mode::Offscreen, clock);
        prepareFirstScenes(*backend);
    } else {
        backend = std::make_unique<HeadlessBackend>();
    }
    if (!start(*backend)) {
        finish();
        return 1;
    }
    Director* director = Director::getInstance();
    std::vector<LaunchOptions::Click> clicks = m_options.clicks;
    // Sorting lets one index walk the list as time goes on; being stable, it keeps clicks of equal
    // time in the order given.
    std::stable_sort(clicks.begin(), clicks.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::size_t nextClick = 0;
    std::vector<LaunchOptions::Typing> typings = m_options.typings;
    std::stable_sort(typings.begin(), typings.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::size_t nextTyping = 0;
    std::vector<LaunchOptions::Press> presses = m_options.presses;
    std::stable_sort(presses.begin(), presses.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::size_t nextPress = 0;
    // Rounds up to whole frames, so 0.51 s gives 31; the 1e-9 keeps a rounding error from adding a
    // frame.
    auto frames = static_cast<long>(std::ceil(m_options.screenshotAt / kFrame - 1e-9));
    const RealClock wall;
    const double wallStart = wall.now();
    for (long i = 0; i < frames && !director->isEnded(); ++i) {
        double now = static_cast<double>(i) * kFrame;
        // The tolerance keeps a click from slipping a frame through rounding. One at 0.5 s is
        // played in frame 30, so the run needs at least 31 frames to reach it.
        for (; nextClick < clicks.size() && clicks[nextClick].time <= now + 1e-9; ++nextClick) {
            TouchDispatcher* dispatcher = director->getTouchDispatcher();
            dispatcher->handle(TouchEvent{TouchPhase::Began, 0, clicks[nextClick].location});
            dispatcher->handle(TouchEvent{TouchPhase::Ended, 0, clicks[nextClick].location});
        }
        for (; nextTyping < typings.size() && typings[nextTyping].time <= now + 1e-9;
             ++nextTyping) {
            routeText({TextInputEvent{TextInputEvent::Kind::Insert, typings[nextTyping].text}});
        }
        for (; nextPress < presses.size() && presses[nextPress].time <= now + 1e-9; ++nextPress) {
            director->handleKeys({presses[nextPress].key});
        }
        // Moves on by the same step that frame() gets as dt, so clock and actions stay together.
        clock.advance(kFrame);
        // Each deadline counts from the start of the run and not from the last frame, so sleeping
        // too long does not add up.
        if (m_options.realTime) waitUntil(wall, wallStart + now + kFrame);
        // Switched on for the last frame only, the one read back for the picture.
        director->setCaptureFrames(screenshot && i + 1 == frames);
        frame(*backend, static_cast<float>(kFrame));
    }
    int status = 0;
    if (screenshot) {
        // With no frames the loop has drawn nothing, so the first scene is drawn once, without any
        // time passing.
        if (frames == 0) {
            director->setCaptureFrames(true);
            director->drawScene(0);
        }
        PixelImage image;
        // Nothing is written when the pixels cannot be read. Either failure gives status 1, and
        // the clean-up still follows.
        if (!backend->readPixels(image) || !writePng(m_options.screenshotFile, image)) {
            log("screenshot not written: %s", m_options.screenshotFile.c_str());
            status = 1;
        }
    }
    finish();
    return status;
}

}  // namespace tw
