#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Classes/shell/DeviceRegistration.h"
#include "Classes/widgets/SettingKeys.h"
#include "device/SystemVibrate.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/http/HttpClient.h"
#include "engine/storage/UserDefault.h"
#include "server/storage/DeviceRegistry.h"
#include "tests/server/support/TestDatabase.h"
#include "tests/server/support/TestServer.h"

namespace {

using tw::server::DeviceRegistry;

class RegistrationTest : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::remove(settingsFile);
        tw::UserDefault::setSharedFile(settingsFile);
    }
    void TearDown() override { std::filesystem::remove(settingsFile); }

    // Sends the game's registration and waits for its answer to be handled.
    void registerTheGame() {
        tw::UserDefault::shared().setStringForKey(
            SettingKeys::kRegistrationHost,
            "127.0.0.1:" + std::to_string(server.registrationPort()));
        ASSERT_TRUE(DeviceRegistration::sendIfNeeded());
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (tw::HttpClient::getInstance()->pendingCount() > 0 &&
               std::chrono::steady_clock::now() < giveUp) {
            tw::HttpClient::getInstance()->dispatchResponses();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(tw::HttpClient::getInstance()->pendingCount(), 0u);
        // What a frame would release: the request the registration made.
        tw::AutoreleasePool::current().drain();
    }

    std::filesystem::path settingsFile = std::filesystem::temp_directory_path() /
                                         ("tw_server_registration_" + std::to_string(::getpid()));
    TestDatabase database{TestDatabase::Backend::Sqlite};
    TestServer server{database.url()};
};

TEST_F(RegistrationTest, TheGameRegistersItsInstallOnce) {
    registerTheGame();
    EXPECT_TRUE(tw::UserDefault::shared().getBoolForKey(SettingKeys::kDriverInfo, false));
    DeviceRegistry devices(server.database());
    const std::string installId = SystemVibrate::getDeviceId();
    const auto record = devices.find(installId);
    ASSERT_TRUE(record) << installId;
    EXPECT_EQ(record->facts.platform, "Android");
    EXPECT_EQ(record->facts.platformVersion, SystemVibrate::getDeviceSoftwareVersion());
    EXPECT_EQ(record->facts.game, DeviceRegistration::kGameId);
    EXPECT_EQ(record->facts.gameVersion, DeviceRegistration::kGameVersion);
    EXPECT_EQ(record->firstSeenAt, ManualClock::kWallStart);

    // Asked again (say the stored flag was lost): the same install, seen twice.
    tw::UserDefault::shared().setBoolForKey(SettingKeys::kDriverInfo, false);
    server.clock.advance(std::chrono::seconds(30));
    registerTheGame();
    EXPECT_EQ(devices.count(), 1);
    EXPECT_EQ(devices.find(installId)->requestCount, 2);
    EXPECT_EQ(devices.find(installId)->lastSeenAt, ManualClock::kWallStart + 30'000);
    EXPECT_EQ(devices.find(installId)->firstSeenAt, ManualClock::kWallStart);
}

TEST_F(RegistrationTest, QueriesOutsideTheirBoundsAreRefusedAndNothingIsStored) {
    const std::string good = "PIos=Android&PVer=Linux%206.1&Game=102&GameVer=1.0.0.0&PMac=";
    const std::string id = "0123456789abcdef0123456789abcdef";
    struct Case {
        std::string target;
        int status;
    };
    const Case cases[] = {
        {"/phonereg.aspx?" + good + id, 200},
        {"/phonereg.aspx?" + good, 400},
        {"/phonereg.aspx?" + good + std::string(65, 'a'), 400},
        {"/phonereg.aspx?" + good + "..%2F..%2Fetc", 400},
        {"/phonereg.aspx?" + good + id + "&PMac=second", 400},
        {"/phonereg.aspx?PIos=Android&PVer=x%0Ay&Game=102&GameVer=1&PMac=abc", 400},
        {"/phonereg.aspx?PIos=Android&PVer=x&Game=10x&GameVer=1&PMac=abc", 400},
        {"/phonereg.aspx?PIos=Android&PVer=x&Game=70000&GameVer=1&PMac=abc", 400},
        {"/phonereg.aspx?PIos=Android&PVer=" + std::string(129, 'v') + "&Game=1&GameVer=1&PMac=abc",
         400},
        {"/phonereg.aspx?PIos=Android&PVer=x&Game=102&PMac=abc", 400},
        {"/other.aspx?" + good + id, 404},
    };
    httplib::Client http("127.0.0.1", server.registrationPort());
    for (const Case& c : cases) {
        const auto response = http.Get(c.target.c_str());
        ASSERT_TRUE(response) << c.target;
        EXPECT_EQ(response->status, c.status) << c.target;
        if (c.status != 404) EXPECT_EQ(response->body, c.status == 200 ? "0" : "1") << c.target;
    }
    DeviceRegistry devices(server.database());
    EXPECT_EQ(devices.count(), 1);
    EXPECT_TRUE(devices.find(id));
}

}  // namespace
