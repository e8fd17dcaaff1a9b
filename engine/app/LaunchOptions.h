#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/KeyEvent.h"
#include "engine/nodes/Geometry.h"

namespace CLI {
class App;
}

namespace tw {

// The engine's command line: --headless, --scale N (window N x the design size; default 2),
// --size WxH (the window's pixel size instead, the table letterboxed in it),
// --seed S, --screenshot FILE --at SECONDS with any number of --click X,Y@T (a tap at design
// point X,Y at virtual time T seconds) and --type TEXT@T (TEXT typed into the text field that
// has the keyboard at T), --key NAME@T (the key NAME pressed at T: Left, Return, Space,
// Escape, Tab, Shift+Tab, F1, a letter …) and --real-time (the virtual clock of --headless or
// --screenshot never runs ahead of real time, for runs against servers). Read through CLI11
// like every program's arguments; each option but --click, --type and --key may be given once.
// The program adds its own options to the same parser; an argument neither knows is refused.
struct LaunchOptions {
    struct Click {
        Point location;
        double time = 0;
    };

    bool headless = false;
    bool realTime = false;
    float scale = 2;
    int windowWidth = 0;  // with --size; 0: from the scale
    int windowHeight = 0;
    bool seeded = false;
    std::uint64_t seed = 0;
    std::string screenshotFile;
    double screenshotAt = 0;
    std::vector<Click> clicks;
    struct Typing {
        std::string text;
        double time = 0;
    };
    std::vector<Typing> typings;
    struct Press {
        KeyEvent key;
        double time = 0;
    };
    std::vector<Press> presses;

    // Adds the engine's options to app.
    static void describe(CLI::App& app, LaunchOptions& options);

    // Fills `options`; false with a one-line message in `error` for a malformed option or
    // for --help (whose usage run() prints).
    static bool parse(int argc, const char* const* argv, LaunchOptions& options,
                      std::string& error);
};

}  // namespace tw
