#pragma once

#include <string>

#include "Classes/platform/GlobalUserData.h"
#include "Classes/platform/OwnUserAccount.h"
#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"

// The own account of the platform fuzz targets: it remembers its password, so a logon answer
// runs every step it has.
class FuzzAccount : public OwnUserAccount {
  public:
    GlobalUserData* getOwnUserData() override { return &user; }
    bool isRememberPassword() const override { return true; }
    bool isAutoLogin() const override { return true; }

    // Once per fuzzing process: a quiet log and stored settings that can never be written
    // (their folder would sit below /dev/null), so no run touches a file, even as root.
    static void quietProcess() {
        tw::setLogSink([](const std::string&) {});
        tw::UserDefault::setSharedFile("/dev/null/tilewright-fuzz/settings");
    }

    GlobalUserData user;
};
