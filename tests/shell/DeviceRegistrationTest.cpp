/*
 * Checks how the device registration request is built, which hosts it accepts, and when it is sent
 * and remembered. The fixture runs the main menu without a window against a loopback HTTP server,
 * whose address is first stored under kRegistrationHost. It then waits until no HTTP request is
 * pending and looks at the stored kDriverInfo flag, the request lines the server saw and the
 * captured log. The host has to be stored before the menu is shown, as the menu's first update
 * sends the request.
 */
#include <gtest/gtest.h>

#include "Classes/shell/DeviceRegistration.h"
#include "Classes/shell/MainSysMenu.h"
#include "Classes/widgets/SettingKeys.h"
#include "device/SystemVibrate.h"
#include "engine/http/HttpClient.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/HeadlessTestHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScopedSettingsFile.h"
#include "tests/support/ShellPictures.h"

namespace {

// Unescaped, the & and = in the version would begin a parameter of their own and the # would end
// the query. Here # becomes %23, & becomes %26 and = becomes %3D, so the text stays one value.
TEST(DeviceRegistrationUrlTest, EscapesTheDeviceTextsInTheQuery) {
    const auto url =
        DeviceRegistration::buildUrl("reg.example.org:8080", "Linux 6.1 #1&x=y", "a/b c?");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(
        *url,
        "http://reg.example.org:8080/phonereg.aspx?PIos=Android&PVer=Linux%206.1%20%231%26x%3Dy"
        "&Game=102&GameVer=1.0.0.0&PMac=a%2Fb%20c%3F");
}

TEST(DeviceRegistrationUrlTest, RefusesHostsThatAreNotPlainHostNames) {
    const char* accepted[] = {"127.0.0.1", "reg.example.org", "reg-1.example.org:80", "a:65535"};
    for (const char* host : accepted) EXPECT_TRUE(DeviceRegistration::isValidHost(host)) << host;
    // The ports 0 and 65536 lie just outside the accepted range, whose upper end 65535 is in the
    // list above. The last entry holds a line break, which would otherwise put a header line of
    // its own into the request.
    const char* refused[] = {
        "",      "evil.org/steal?", "user@host", "host:0",    "host:65536",           "host:80x",
        "host:", "-host",           "host name", "host#frag", "host\r\nX-Injected: 1"};
    for (const char* host : refused) {
        EXPECT_FALSE(DeviceRegistration::isValidHost(host)) << host;
        // buildUrl must apply the same check itself, so that a caller who skips isValidHost gets
        // no address.
        EXPECT_FALSE(DeviceRegistration::buildUrl(host, "v", "id").has_value()) << host;
    }
}

class DeviceRegistrationTest : public ::testing::Test {
  protected:
    void SetUp() override { ShellPictures::addAll(pictures); }

    // Shows the main menu, whose first update sends the request, and waits for its answer.
    void showMenuAndWait() {
        harness.runWithScene(MainSysMenu::scene());
        // Without this frame the request would not be queued yet, and the wait below would end at
        // once with nothing pending.
        harness.frame();
        // A failed ASSERT leaves this helper and not the test that called it, so the caller's own
        // checks still run.
        ASSERT_TRUE(harness.runUntil(
            [] { return tw::HttpClient::getInstance()->pendingCount() == 0; }, 10));
    }

    bool registered() const {
        return tw::UserDefault::shared().getBoolForKey(SettingKeys::kDriverInfo, false);
    }

    // Members are destroyed in reverse order, so the harness goes first, while the settings file,
    // the pictures and the log capture still exist.
    tw::testing::ScopedSettingsFile settingsFile;
    tw::testing::TestPictures pictures;
    tw::testing::LogCapture log;
    tw::HeadlessTestHarness harness;
};

TEST_F(DeviceRegistrationTest, OnlyAReplyBeginningWithZeroStoresTheRegistration) {
    struct Case {
        int status;
        const char* body;
        bool expectRegistered;
    };
    // "0;ok" shows that what follows the zero does not matter, and the 500 with body "0" that the
    // body alone is not enough.
    const Case cases[] = {
        {200, "0", true}, {200, "0;ok", true}, {200, "1", false},
        {200, "", false}, {500, "0", false},   {404, "", false},
    };
    for (const Case& c : cases) {
        // A flag left over from a successful case would keep the next menu from sending anything.
        tw::UserDefault::shared().setBoolForKey(SettingKeys::kDriverInfo, false);
        // A new server for each case starts with no request lines, so the count of one below
        // belongs to this case.
        tw::testing::LoopbackHttpServer server(c.status, c.body);
        tw::UserDefault::shared().setStringForKey(SettingKeys::kRegistrationHost, server.host());
        showMenuAndWait();
        EXPECT_EQ(registered(), c.expectRegistered) << c.status << " " << c.body;
        EXPECT_EQ(server.requestLines().size(), 1u) << c.status << " " << c.body;
        // Clears away this case's menu, so that the next case begins with a new one.
        harness.reset();
    }
    // The capture spans the whole loop, so these lines may come from any case; the 500 comes from
    // the fifth.
    EXPECT_TRUE(log.contains("register info completed"));
    EXPECT_TRUE(log.contains("response code: 500"));
}

TEST_F(DeviceRegistrationTest, SendsTheInstallIdentifierAndTheGameFacts) {
    tw::testing::LoopbackHttpServer server(200, "0");
    tw::UserDefault::shared().setStringForKey(SettingKeys::kRegistrationHost, server.host());
    showMenuAndWait();
    const auto lines = server.requestLines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string deviceId = SystemVibrate::getDeviceId();
    EXPECT_FALSE(deviceId.empty());
    // The expected text uses the same escape function as a helper; the escaping itself is checked
    // against literal text in the address test above.
    const std::string expectedStart =
        "GET /phonereg.aspx?PIos=Android&PVer=" +
        tw::HttpClient::escape(SystemVibrate::getDeviceSoftwareVersion()) +
        "&Game=102&GameVer=1.0.0.0&PMac=" + tw::HttpClient::escape(deviceId) + " HTTP/";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the HTTP version open.
    EXPECT_EQ(lines[0].rfind(expectedStart, 0), 0u) << lines[0];
    // The random install identifier (32 hex digits), not a hardware address.
    EXPECT_EQ(deviceId.size(), 32u);
    EXPECT_EQ(deviceId.find_first_not_of("0123456789abcdef"), std::string::npos) << deviceId;
}

TEST_F(DeviceRegistrationTest, NoConnectionStoresNothingAndLogsTheError) {
    // Nothing listens on this port, so the request fails without any response, unlike the error
    // statuses above.
    tw::UserDefault::shared().setStringForKey(SettingKeys::kRegistrationHost,
                                              "127.0.0.1:" + std::to_string(tw::testing::closedLoopbackPort()));
    showMenuAndWait();
    EXPECT_FALSE(registered());
    EXPECT_TRUE(log.contains("response failed"));
    EXPECT_TRUE(log.contains("error buffer: "));
}

// Takes the reasons for not sending one at a time: already registered with a good host, no host
// set, and a host that is refused. The server listens throughout, so a request sent by mistake in
// the first step would reach it.
TEST_F(DeviceRegistrationTest, NothingIsSentOnceRegisteredOrWithoutAHost) {
    tw::testing::LoopbackHttpServer server(200, "0");
    tw::UserDefault::shared().setBoolForKey(SettingKeys::kDriverInfo, true);
    tw::UserDefault::shared().setStringForKey(SettingKeys::kRegistrationHost, server.host());
    EXPECT_FALSE(DeviceRegistration::sendIfNeeded());

    tw::UserDefault::shared().setBoolForKey(SettingKeys::kDriverInfo, false);
    tw::UserDefault::shared().setStringForKey(SettingKeys::kRegistrationHost, "");
    EXPECT_FALSE(DeviceRegistration::sendIfNeeded());
    EXPECT_TRUE(log.contains("device registration skipped: no registration server set"));

    tw::UserDefault::shared().setStringForKey(SettingKeys::kRegistrationHost, "a.org/x?y=");
    EXPECT_FALSE(DeviceRegistration::sendIfNeeded());
    // Looks for a request still under way, which the server's list might not show yet.
    EXPECT_EQ(tw::HttpClient::getInstance()->pendingCount(), 0u);
    EXPECT_TRUE(server.requestLines().empty());
}

TEST_F(DeviceRegistrationTest, TheMenuAsksOnlyOncePerCreation) {
    // The answer "1" leaves the device unregistered, so the stored flag cannot be what holds back
    // a second request.
    tw::testing::LoopbackHttpServer server(200, "1");
    tw::UserDefault::shared().setStringForKey(SettingKeys::kRegistrationHost, server.host());
    showMenuAndWait();
    // Gives the menu further updates in which it could ask again; the wait that follows lets such
    // a request finish and be counted.
    harness.advance(1);
    ASSERT_TRUE(
        harness.runUntil([] { return tw::HttpClient::getInstance()->pendingCount() == 0; }, 10));
    EXPECT_EQ(server.requestLines().size(), 1u);
}

}  // namespace
