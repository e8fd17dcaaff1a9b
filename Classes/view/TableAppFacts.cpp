#include "Classes/view/TableAppFacts.h"

#include "Classes/shell/GameApplication.h"
#include "Classes/shell/SettingKeys.h"
#include "device/SystemVibrate.h"
#include "engine/storage/UserDefault.h"

namespace TableAppFacts {
namespace {

const Source* g_source = nullptr;

bool storedFlag(const char* key) { return tw::UserDefault::shared().getBoolForKey(key, false); }

}  // namespace

void setSource(const Source* source) { g_source = source; }

bool isNetworkGame() {
    if (g_source) return g_source->isNetworkGame();
    const GameApplication* app = GameApplication::shared();
    return app && app->isNetworkGame;
}

int dialect() {
    if (g_source) return g_source->isChinese() ? 1 : 0;
    const GameApplication* app = GameApplication::shared();
    return (app ? app->isChinese : storedFlag(SettingKeys::kIsChinese)) ? 1 : 0;
}

bool pianoEffects() {
    if (g_source) return g_source->isPower();
    const GameApplication* app = GameApplication::shared();
    return app ? app->isPower : storedFlag(SettingKeys::kIsPower);
}

bool vibration() { return storedFlag(SettingKeys::kIsLooken); }

void vibrate() {
    if (g_source) {
        g_source->vibrate();
    } else {
        SystemVibrate::driverVibrate();
    }
}

std::uint16_t ownUserChair() {
    if (g_source) return g_source->ownUserChair();
    GameApplication* app = GameApplication::shared();
    return app ? app->getUserData()->wChairID : 0;
}

std::uint8_t ownUserStatus() {
    if (g_source) return g_source->ownUserStatus();
    GameApplication* app = GameApplication::shared();
    return app ? app->getUserData()->cbUserStatus : 0;
}

}  // namespace TableAppFacts
