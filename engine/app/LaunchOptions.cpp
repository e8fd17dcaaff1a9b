#include "engine/app/LaunchOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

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

}  // namespace

bool LaunchOptions::parse(int argc, const char* const* argv, LaunchOptions& options,
                          std::string& error) {
    options = LaunchOptions();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--scale") {
            double scale = 0;
            if (!value(text)) return false;
            if (!parseDouble(text, scale) || scale <= 0 || scale > 8) {
                error = "--scale wants a number from 0 to 8, not \"" + text + "\"";
                return false;
            }
            options.scale = static_cast<float>(scale);
        } else if (arg == "--seed") {
            if (!value(text)) return false;
            auto [end, code] =
                std::from_chars(text.data(), text.data() + text.size(), options.seed);
            if (code != std::errc() || end != text.data() + text.size()) {
                error = "--seed wants a whole number, not \"" + text + "\"";
                return false;
            }
            options.seeded = true;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotFile)) return false;
        } else if (arg == "--at") {
            if (!value(text)) return false;
            if (!parseDouble(text, options.screenshotAt) || options.screenshotAt < 0) {
                error = "--at wants seconds, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--click") {
            Click click;
            if (!value(text)) return false;
            if (!parseClick(text, click)) {
                error = "--click wants X,Y@SECONDS, not \"" + text + "\"";
                return false;
            }
            options.clicks.push_back(click);
        } else {
            options.rest.push_back(arg);
        }
    }
    return true;
}

}  // namespace tw
