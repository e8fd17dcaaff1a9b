#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tw::resources {

enum class ResourceKind { Png, Wav, Mp3 };

// A frame grid a picture must hold: `columns` x `rows` frames of `frameWidth` x
// `frameHeight` points. With `exact` the picture is exactly that size; otherwise it is at
// least that size (the game cuts frames from the top-left corner by fixed rectangles).
struct FrameGrid {
    int columns = 0;
    int rows = 0;
    double frameWidth = 0;
    double frameHeight = 0;
    bool exact = true;
};

// One file the game loads by name.
struct ExpectedResource {
    std::string name;
    ResourceKind kind;
    FrameGrid grid;  // columns 0: no grid to check
};

// Test output names the file rather than dumping the record's bytes.
inline void PrintTo(const ExpectedResource& r, std::ostream* os) { *os << r.name; }

// Every picture, voice, effect and tune the game names, with the grids it cuts from them.
const std::vector<ExpectedResource>& expectedResources();

// The 179 effects the start scene preloads, in its order: the ten general effects, the
// piano notes, the announcements and the spoken chat phrases.
std::vector<std::string> preloadedEffects();

// The tile announcement and claim voice names (the middle part of "%d_%s_%d.wav").
const std::vector<std::string>& announcementNames();

// Pictures are drawn at twice the point density.
constexpr double kPixelsPerPoint = 2.0;

}  // namespace tw::resources
