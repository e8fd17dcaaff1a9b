/*
 * Forwards a vibration request to a replaceable callback and answers the device questions from
 * function-local statics, so the pointers handed out outlive the call. The install identifier is
 * read from the stored settings on first use and is created and stored there when none is found.
 */
#include "device/SystemVibrate.h"

#include <sys/utsname.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/UserDefault.h"

namespace {

// Built on first use, so a hook can be set even while other files' statics are still being
// initialised.
SystemVibrate::VibrationHook& vibrationHook() {
    static SystemVibrate::VibrationHook hook;
    return hook;
}

// 32 lowercase hex digits from the program's random source.
std::string makeInstallId() {
    std::string id;
    // Eight hex digits and the terminating zero.
    char word[9];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(word, sizeof(word), "%08x", static_cast<unsigned>(tw::random32()));
        id += word;
    }
    return id;
}

std::string readOrMakeInstallId() {
    tw::UserDefault& settings = tw::UserDefault::shared();
    std::string id = settings.getStringForKey(SystemVibrate::kDeviceIdKey);
    if (id.empty()) {
        id = makeInstallId();
        settings.setStringForKey(SystemVibrate::kDeviceIdKey, id);
    }
    return id;
}

std::string readSystemVersion() {
    utsname name{};
    // An empty text here reaches callers of getDeviceSoftwareVersion() as a null pointer, which
    // they must check for.
    if (uname(&name) != 0) return {};
    return std::string(name.sysname) + " " + name.release;
}

}  // namespace

void SystemVibrate::driverVibrate() {
    if (vibrationHook()) {
        vibrationHook()();
    } else {
        tw::log("vibrate");
    }
}

const char* SystemVibrate::getDeviceId() {
    static const std::string id = readOrMakeInstallId();
    return id.c_str();
}

const char* SystemVibrate::getDeviceSoftwareVersion() {
    static const std::string version = readSystemVersion();
    return version.empty() ? nullptr : version.c_str();
}

const char* SystemVibrate::getAppVersion() { return TW_APP_VERSION; }

void SystemVibrate::setVibrationHook(VibrationHook hook) { vibrationHook() = std::move(hook); }
