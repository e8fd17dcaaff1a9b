#pragma once

#include <functional>

#include "Classes/plaza/TargetScenes.h"

namespace tw {
class Scene;
}
class GameServerInfo;

// How the front-end screens (login, registration, the room list) open the waiting screen
// without linking it: the waiting screen leads on to these screens again and to the game
// scenes, so the program installs its maker here once at start.
namespace LoadingSceneLink {

// One job for the waiting screen: its target, whether a login is a registration, and the
// chosen room (target 3; not owned).
struct Job {
    TargetScenes target = TargetLoginServer;
    bool isRegister = false;
    GameServerInfo* server = nullptr;
};

using Maker = std::function<tw::Scene*(const Job& job)>;

void install(Maker maker);
// A scene holding the waiting screen for `job`; none when no maker is installed or it fails.
tw::Scene* make(const Job& job);

}  // namespace LoadingSceneLink
