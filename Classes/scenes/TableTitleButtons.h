#pragma once

#include <functional>

namespace tw {
class MenuItem;
class Node;
class Ref;
}  // namespace tw

// TableTitleButtons is the row of buttons on a table scene's title bar, the same for the
// offline and the online game: chat, auto-play, settings and back, two on each side of the
// title. The scene says what each button does and how high the row lies among its children.
namespace TableTitleButtons {
using Action = std::function<void(tw::Ref* sender)>;

struct Actions {
    Action chat;
    Action trustee;
    Action settings;
    Action back;
};

// Adds the row to `scene` at `z` and returns its auto-play button, which the online game
// disables while a change of auto-play is on its way.
tw::MenuItem* add(tw::Node& scene, int z, Actions actions);

// The row of a game scene whose handlers carry the buttons' names; they are called through
// the scene, so a scene that overrides one gets its own.
template <class Scene>
tw::MenuItem* addFor(Scene& scene, int z) {
    Scene* self = &scene;
    return add(scene, z,
               {[self](tw::Ref* sender) { self->chatCallback(sender); },
                [self](tw::Ref* sender) { self->setStusteeStatusCallback(sender); },
                [self](tw::Ref* sender) { self->settingsCallback(sender); },
                [self](tw::Ref* sender) { self->backGameCallback(sender); }});
}
}  // namespace TableTitleButtons
