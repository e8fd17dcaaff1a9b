/*
 * Answers the table screen's questions from the application object, which each getter fetches
 * afresh, so a change of user or setting shows at the next call. No fact is kept here, and a
 * getter that finds no application object falls back to a stored setting or to zero or false.
 */
#include "Classes/scenes/ApplicationTableFacts.h"

#include "Classes/shell/GameApplication.h"
#include "Classes/widgets/SettingKeys.h"
#include "device/SystemVibrate.h"
#include "engine/storage/UserDefault.h"

namespace {

bool storedFlag(const char* key) { return tw::UserDefault::shared().getBoolForKey(key, false); }

}  // namespace

void ApplicationTableFacts::install() {
    // The source is handed over by address, so it has to outlive this call. Installing again
    // passes the same instance.
    static const ApplicationTableFacts facts;
    TableAppFacts::setSource(&facts);
}

bool ApplicationTableFacts::isNetworkGame() const {
    const GameApplication* app = GameApplication::shared();
    return app && app->isNetworkGame;
}

bool ApplicationTableFacts::isChinese() const {
    const GameApplication* app = GameApplication::shared();
    // The application's own copy wins; the stored setting, false if never saved, counts only
    // without one.
    return app ? app->isChinese : storedFlag(SettingKeys::kIsChinese);
}

bool ApplicationTableFacts::isPower() const {
    const GameApplication* app = GameApplication::shared();
    return app ? app->isPower : storedFlag(SettingKeys::kIsPower);
}

std::uint32_t ApplicationTableFacts::ownUserId() const {
    GameApplication* app = GameApplication::shared();
    return app ? app->getUserData()->dwUserID : 0;
}

std::uint16_t ApplicationTableFacts::ownUserChair() const {
    GameApplication* app = GameApplication::shared();
    return app ? app->getUserData()->wChairID : 0;
}

std::uint8_t ApplicationTableFacts::ownUserStatus() const {
    GameApplication* app = GameApplication::shared();
    return app ? app->getUserData()->cbUserStatus : 0;
}

void ApplicationTableFacts::vibrate() const { SystemVibrate::driverVibrate(); }
