#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app/LaunchOptions.h"

namespace CLI {
class App;
}

namespace tw {

class Backend;
class Clock;

// The program object. A game derives from it and builds its first scene in
// applicationDidFinishLaunching(); run() parses the engine's options (LaunchOptions), opens
// the backend and runs the frame loop:
//   - normally: an SDL window, 60 frames per second, until the window closes or the Director
//     ends;
//   - --headless: no window and no sound, on a virtual clock, until the Director ends or
//     --at seconds have passed;
//   - --screenshot FILE --at T: offscreen SDL software rendering on the virtual clock in
//     frames of 1/60 s up to T, with the --click taps, then FILE written as a PNG of the
//     window's pixel size.
// --seed S seeds the random source before anything else. Ctrl+C (SIGINT) or SIGTERM ends
// every mode as closing the window does.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();
    static Application* sharedApplication() { return getInstance(); }

    // False stops the program before the first frame.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // The exit status: 0 (also after --help), 2 for a malformed option, 1 when the backend
    // failed.
    int run(int argc, const char* const* argv);
    const LaunchOptions& options() const { return m_options; }

  protected:
    // Adds the program's own options to the engine's; run() parses them together, so that
    // --help lists them and their errors read alike.
    virtual void describeOptions(CLI::App& /*app*/) {}
    // The pictures the first scenes show (resource names, in the order they are shown): the
    // backend decodes them ahead while its window opens.
    virtual std::vector<std::string> picturesShownFirst() const { return {}; }
    // The effects the first scenes preload (resource names): with a window, the backend
    // starts loading them as soon as the program has launched.
    virtual std::vector<std::string> effectsLoadedFirst() const { return {}; }

  private:
    int runWindow();
    int runVirtual(bool screenshot);
    void frame(Backend& backend, float dt);
    bool start(Backend& backend);
    // Starts what the first scenes need on other threads: their pictures and the font.
    void prepareFirstScenes(Backend& backend) const;
    void preloadFirstEffects(Backend& backend) const;
    void finish();

    LaunchOptions m_options;
};

}  // namespace tw
