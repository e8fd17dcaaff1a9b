#pragma once

#include <functional>

// The device services the game asks of its host: vibrate once, and three facts for the main
// menu and the device registration. On the desktop they are stand-ins: the identifier is a
// random install identifier made once and kept in the stored settings (never a hardware
// identifier), the software version is the operating system's name and release, the
// application version is the project version, and vibrating calls a hook the shell sets
// (a log line until then). The texts stay valid for the rest of the process.
class SystemVibrate {
  public:
    using VibrationHook = std::function<void()>;

    // Stored-settings key of the install identifier.
    static constexpr const char* kDeviceIdKey = "installId";

    static void driverVibrate();
    static const char* getDeviceId();
    static const char* getDeviceSoftwareVersion();
    static const char* getAppVersion();

    // Replaces what driverVibrate() does; an empty hook restores the log line.
    static void setVibrationHook(VibrationHook hook);
};
