/*
 * Checks the install id, the version strings and the vibration request of the device layer. These
 * are static services with shared state, so the tests set up the settings file and the hook
 * themselves and clear them away afterwards.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <filesystem>
#include <string>

#include "device/SystemVibrate.h"
#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"
#include "tests/support/LogCapture.h"

namespace {

bool isLowerHex(const std::string& text) {
    // An empty text passes too, so the caller checks the length separately.
    return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceServicesTest, DeviceIdIsARandomInstallIdKeptInTheStoredSettings) {
    const auto file = std::filesystem::temp_directory_path() / "tw_platform_device_settings";
    // A file left by an earlier run would supply its old id, so it goes before the settings open
    // it.
    std::filesystem::remove(file);
    tw::UserDefault::setSharedFile(file);

    const std::string id = SystemVibrate::getDeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(isLowerHex(id)) << id;
    EXPECT_EQ(tw::UserDefault::shared().getStringForKey(SystemVibrate::kDeviceIdKey), id);
    EXPECT_EQ(SystemVibrate::getDeviceId(), SystemVibrate::getDeviceId());

    // The identifier survives in the file, so the next start reads the same one.
    tw::UserDefault reread(file);
    EXPECT_EQ(reread.getStringForKey(SystemVibrate::kDeviceIdKey), id);
    std::filesystem::remove(file);
}

TEST(DeviceServicesTest, VersionsAreTheSystemReleaseAndTheProjectVersion) {
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    ASSERT_NE(SystemVibrate::getDeviceSoftwareVersion(), nullptr);
    EXPECT_EQ(std::string(SystemVibrate::getDeviceSoftwareVersion()),
              std::string(name.sysname) + " " + name.release);
    EXPECT_STREQ(SystemVibrate::getAppVersion(), TW_EXPECTED_APP_VERSION);
}

TEST(DeviceServicesTest, VibrationCallsTheHookOrLogsWithoutOne) {
    tw::testing::LogCapture log;
    int calls = 0;
    SystemVibrate::setVibrationHook([&] { ++calls; });
    SystemVibrate::driverVibrate();
    SystemVibrate::driverVibrate();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.lines().empty());

    // The hook refers to the local `calls`, so it must be removed before the test returns. Without
    // a hook the request leaves one log line instead.
    SystemVibrate::setVibrationHook({});
    SystemVibrate::driverVibrate();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
