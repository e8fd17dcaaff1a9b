#include "engine/app/LaunchOptions.h"

#include <cmath>
#include <cstdlib>

#include "engine/cli/CommandLine.h"

namespace tw {

namespace {

bool parseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(value);
}

// "X,Y@T" -> a click at design point (X, Y) at T seconds.
bool parseClick(const std::string& text, LaunchOptions::Click& click) {
    std::size_t comma = text.find(',');
    std::size_t at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma) return false;
    double x = 0, y = 0, t = 0;
    if (!parseDouble(text.substr(0, comma), x) ||
        !parseDouble(text.substr(comma + 1, at - comma - 1), y) ||
        !parseDouble(text.substr(at + 1), t) || t < 0) {
        return false;
    }
    click.location = Point(static_cast<float>(x), static_cast<float>(y));
    click.time = t;
    return true;
}

// "WxH" -> a window of W x H pixels, each side 16 to 8192.
bool parseSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    double w = 0, h = 0;
    if (!parseDouble(text.substr(0, x), w) || !parseDouble(text.substr(x + 1), h)) return false;
    if (w != std::floor(w) || h != std::floor(h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "TEXT@T" -> TEXT typed at T seconds; the last '@' separates the time, so TEXT may hold one.
bool parseTyping(const std::string& text, LaunchOptions::Typing& typing) {
    std::size_t at = text.rfind('@');
    double t = 0;
    if (at == std::string::npos || !parseDouble(text.substr(at + 1), t) || t < 0) return false;
    typing.text = text.substr(0, at);
    typing.time = t;
    return true;
}

// "NAME@T" -> the key NAME pressed at T seconds.
bool parsePress(const std::string& text, LaunchOptions::Press& press) {
    std::size_t at = text.rfind('@');
    double t = 0;
    if (at == std::string::npos || !parseDouble(text.substr(at + 1), t) || t < 0) return false;
    press.key = keyFromName(text.substr(0, at));
    press.time = t;
    return press.key.code != KeyCode::Unknown;
}

// An option TYPE whose text `read` turns into a value, or refuses with "wants WANTED".
template <class Read>
CLI::Option* addReadOption(CLI::App& app, const std::string& name, const std::string& type,
                           const std::string& wanted, const std::string& description, Read read) {
    auto assign = [name, wanted, read](const std::string& text) {
        if (!read(text)) {
            throw CLI::ValidationError(name, "wants " + wanted + ", not \"" + text + "\"");
        }
    };
    return app.add_option_function<std::string>(name, assign, description)->type_name(type);
}

}  // namespace

void LaunchOptions::describe(CLI::App& app, LaunchOptions& options) {
    app.add_flag("--headless", options.headless, "no window and no sound, on a virtual clock")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    app.add_flag("--real-time", options.realTime,
                 "with --headless or --screenshot: the virtual clock waits for real time, so "
                 "servers the game talks to keep up")
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    addReadOption(app, "--scale", "N", "a number above 0 up to 8", "window size in design sizes",
                  [&options](const std::string& text) {
                      double scale = 0;
                      if (!parseDouble(text, scale) || scale <= 0 || scale > 8) return false;
                      options.scale = static_cast<float>(scale);
                      return true;
                  });
    addReadOption(app, "--size", "WxH", "WIDTHxHEIGHT, 16 to 8192 pixels each",
                  "window size in pixels, the table letterboxed in it",
                  [&options](const std::string& text) {
                      return parseSize(text, options.windowWidth, options.windowHeight);
                  });
    addWholeNumber(
        app, "--seed",
        [&options](std::uint64_t seed) {
            options.seed = seed;
            options.seeded = true;
        },
        0, UINT64_MAX, "seeds the random source");
    app.add_option("--screenshot", options.screenshotFile,
                   "renders offscreen and writes this PNG at --at seconds")
        ->type_name("FILE");
    addReadOption(app, "--at", "SECONDS", "seconds", "virtual time of the screenshot",
                  [&options](const std::string& text) {
                      return parseDouble(text, options.screenshotAt) && options.screenshotAt >= 0;
                  });
    auto addClicks = [&options](const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            Click click;
            if (!parseClick(text, click)) {
                throw CLI::ValidationError("--click", "wants X,Y@SECONDS, not \"" + text + "\"");
            }
            options.clicks.push_back(click);
        }
    };
    app.add_option_function<std::vector<std::string>>("--click", addClicks,
                                                      "a tap at design point X,Y (may repeat)")
        ->type_name("X,Y@SECONDS")
        ->allow_extra_args(false);
    auto addTypings = [&options](const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            Typing typing;
            if (!parseTyping(text, typing)) {
                throw CLI::ValidationError("--type", "wants TEXT@SECONDS, not \"" + text + "\"");
            }
            options.typings.push_back(typing);
        }
    };
    app.add_option_function<std::vector<std::string>>(
           "--type", addTypings, "text typed into the field with the keyboard (may repeat)")
        ->type_name("TEXT@SECONDS")
        ->allow_extra_args(false);
    auto addPresses = [&options](const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            Press press;
            if (!parsePress(text, press)) {
                throw CLI::ValidationError("--key", "wants NAME@SECONDS, not \"" + text + "\"");
            }
            options.presses.push_back(press);
        }
    };
    app.add_option_function<std::vector<std::string>>(
           "--key", addPresses, "a key pressed: Left, Return, Escape, Tab, F1, A … (may repeat)")
        ->type_name("NAME@SECONDS")
        ->allow_extra_args(false);
}

bool LaunchOptions::parse(int argc, const char* const* argv, LaunchOptions& options,
                          std::string& error) {
    options = LaunchOptions();
    CLI::App app;
    describe(app, options);
    try {
        std::vector<std::string> args;
        for (int i = argc - 1; i >= 1; --i) args.emplace_back(argv[i]);
        app.parse(args);
    } catch (const CLI::Error& failure) {
        error = commandLineErrorText(failure);
        return false;
    }
    return true;
}

}  // namespace tw
