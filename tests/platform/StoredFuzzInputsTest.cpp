/*
 * Replays the stored inputs of two fuzz targets through the real clients and checks that they
 * still reach the handlers. playStoredInputs feeds each file of a target's folder to a callback,
 * and the recorder and log capture gather the effects across all of them. The checks therefore
 * hold for a set of inputs as a whole, not for one file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Classes/net/TextObject.h"
#include "Classes/platform/PlatformEvents.h"
#include "Classes/platform/TextConversion.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/fuzz/FuzzedClients.h"

namespace {

// Plays every stored input of one fuzz target to its client.
template <class Play>
std::size_t playStoredInputs(const std::string& target, Play play) {
    // Directory iteration has no defined order, so inputs must not depend on one another. A folder
    // that does not exist makes the iterator throw, which fails the test.
    std::size_t played = 0;
    const std::filesystem::path folder = std::filesystem::path(TW_FUZZ_CORPUS_ROOT) / target;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        play(input.data(), input.size());
        ++played;
    }
    return played;
}

// The fuzz targets start from these inputs: they must reach every handler, with a fixed key,
// or the fuzzing spends its time on framing and check bytes.
TEST(StoredFuzzInputsTest, RoomInputsReachEveryRoomNotification) {
    tw::testing::LogCapture log;
    NotificationRecorder recorder{kRoomClientEvents};
    FuzzAccount account;
    // Guards against an empty folder, which would play nothing.
    EXPECT_GT(playStoredInputs("RoomClientFuzzer",
                               [&](const std::uint8_t* data, std::size_t size) {
                                   FuzzedClients::playToRoomClient(account, data, size);
                               }),
              0u);
    const std::vector<std::string> names = recorder.names();
    // Several inputs may post the same event; the set reduces that to whether it was posted at
    // all.
    const std::set<std::string> posted(names.begin(), names.end());
    for (const std::string& event : kRoomClientEvents) EXPECT_EQ(posted.count(event), 1u) << event;
    // An input the client refuses would be logged this way, a sign that it no longer fits the
    // message format.
    EXPECT_FALSE(log.contains("connection is dropped"));
}

TEST(StoredFuzzInputsTest, LoginInputsReachEveryLoginStep) {
    tw::testing::ScopedSettingsFile settings;
    tw::testing::LogCapture log;
    NotificationRecorder recorder{{EVENT_SERVER_SUCCESS, EVENT_SERVER_ERROR, EVENT_LIST_FINISH}};
    FuzzAccount account;
    playStoredInputs("LoginClientFuzzer", [&](const std::uint8_t* data, std::size_t size) {
        FuzzedClients::playToLoginClient(account, data, size);
    });
    EXPECT_EQ(account.user.dwUserID, 1234u) << "a logon answer reached the own record";
    ASSERT_NE(recorder.last<TextObject>(EVENT_SERVER_ERROR), nullptr);
    EXPECT_EQ(recorder.last<TextObject>(EVENT_SERVER_ERROR)->getText(), "你好")
        << "a refusal's GBK text was converted";
    const std::vector<std::string> names = recorder.names();
    // Exactly one input may lead to each of these events, so storing another one that does means
    // changing the count here.
    EXPECT_EQ(std::count(names.begin(), names.end(), EVENT_SERVER_SUCCESS), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), EVENT_LIST_FINISH), 1);
    EXPECT_FALSE(log.contains("connection is dropped"));
}

}  // namespace
