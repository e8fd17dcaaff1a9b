#pragma once

#include "engine/core/RefPtr.h"

namespace tw {
class Node;
}
class SparrowCardLayer;
class StusteeStatusLayer;
class TimerBackLayer;

// TableScreen builds what the table scenes show alike: the felt background and the title bar
// along the top, and for a hand in play the table layer, the turn clock in the middle and the
// auto-play overlay waiting below the window.
namespace TableScreen {

// The background behind everything, stretched to the window's width; the title bar at
// `titleBarZ`.
void addBackdrop(tw::Node& scene, int titleBarZ);

struct PlayLayers {
    tw::RefPtr<SparrowCardLayer> table;  // none when it could not be made
    tw::RefPtr<TimerBackLayer> clock;
    tw::RefPtr<StusteeStatusLayer> trustee;
};

// The table layer and the hidden clock at z 4, the auto-play overlay at z 10.
PlayLayers addPlayLayers(tw::Node& scene);

}  // namespace TableScreen
